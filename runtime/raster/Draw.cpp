// The entry points: primitives into triangles, the path choice, clears.
#include <algorithm>
#include <cstring>

#include "raster/Raster.h"
#include "raster/Setup.h"
#include "raster/Texels.h"

namespace runtime::raster {

using namespace detail;

namespace {

// A vertex beside its prepared form: p serves the direct path, while v keeps the original for
// guard clipping, which starts again from unprepared vertices.
struct Slot {
    PVert p;
    const TLVertex* v = nullptr;
    bool ok = false;
    bool guard = false;
};

void Fill(Slot& s, const DrawCtx& c, const TLVertex& v) {
    s.v = &v;
    s.ok = PrepareVertex(c, v, s.p, s.guard);
}

// Drops the triangle if any corner could not be prepared. The prepared corners are used only when
// all three have guard set; otherwise the originals go through the clipper. The flat vertex
// supplies the colours for the whole face.
void Emit(const DrawCtx& c, RasterFn fn, const Slot& a, const Slot& b, const Slot& d,
          const TLVertex& flat) {
    if (!a.ok || !b.ok || !d.ok) return;
    if (a.guard && b.guard && d.guard)
        DrawPrepared(c, fn, a.p, b.p, d.p, flat.color, flat.specular);
    else
        DrawGuardClipped(c, fn, *a.v, *b.v, *d.v, flat.color, flat.specular);
}

RasterFn Select(Path path) {
    switch (path) {
        case Path::Scalar: return RasterScalar;
        case Path::Sse2: return RasterSse2;
        case Path::Simd:
        case Path::Avx2:
        // A request for AVX2 also lands here, so a processor without it gets the SSE2 path instead
        // of an illegal instruction.
        default: return HasAvx2() ? RasterAvx2 : RasterSse2;
    }
}

// Fills count elements of bytes each with value: the first row by hand, the others by copying
// it, which runs at memory speed.
void FillRect(uint8_t* first, std::ptrdiff_t pitch, int rows, int count, int bytes,
              uint32_t value) {
    const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    // Only the bytes an element uses are compared: at 2 bytes, 0xFFFF can go to memset, but 0x7BEF
    // has bytes EF and 7B and needs the copying path.
    const bool uniform = bytes == 1 || ((bytes < 3 || b[2] == b[0]) &&
                                        (bytes < 4 || b[3] == b[0]) && b[1] == b[0]);
    if (uniform) {
        for (int y = 0; y < rows; ++y) std::memset(first + y * pitch, b[0], rowBytes);
        return;
    }
    // The first row is written whatever rows says, so the rectangle must not be empty; Clear
    // returns early for those.
    for (int x = 0; x < count; ++x) std::memcpy(first + x * bytes, b, bytes);
    for (int y = 1; y < rows; ++y) std::memcpy(first + y * pitch, first, rowBytes);
}

}  // namespace

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void Draw(const Target& target, const RenderState& state, Primitive primitive, const TLVertex* v,
          int count, Path path) {
    // Strips and fans read v[0] and v[1] before their loops, so this check also guards those
    // reads.
    if (!v || count < 3) return;
    const DrawCtx* ctx = CachedDrawCtx(target, state);
    if (!ctx) return;
    const DrawCtx& c = *ctx;
    const RasterFn fn = Select(path);

    switch (primitive) {
        case Primitive::TriangleList:
            // Leftover vertices are ignored: a count of 7 draws two triangles.
            for (int i = 0; i + 2 < count; i += 3) {
                Slot a, b, d;
                Fill(a, c, v[i]);
                Fill(b, c, v[i + 1]);
                Fill(d, c, v[i + 2]);
                Emit(c, fn, a, b, d, v[i]);
            }
            break;
        case Primitive::TriangleStrip: {
            Slot s[3];
            Fill(s[0], c, v[0]);
            Fill(s[1], c, v[1]);
            // The three slots form a ring, so each vertex is prepared once. At i = 1, v[3]
            // overwrites s[0], which held v[0], and the triangle uses s[1], s[2] and s[0].
            for (int i = 0; i + 2 < count; ++i) {
                Slot& n = s[(i + 2) % 3];
                Fill(n, c, v[i + 2]);
                const Slot& p0 = s[i % 3];
                const Slot& p1 = s[(i + 1) % 3];
                // Every other triangle is listed backwards, so all keep one winding.
                if (i % 2 == 0)
                    Emit(c, fn, p0, p1, n, v[i]);
                else
                    Emit(c, fn, p1, p0, n, v[i]);
            }
            break;
        }
        case Primitive::TriangleFan: {
            Slot centre, s[2];
            Fill(centre, c, v[0]);
            // The centre is a corner of every triangle, so none could be drawn without it.
            if (!centre.ok) return;
            Fill(s[0], c, v[1]);
            for (int i = 0; i + 2 < count; ++i) {
                Slot& n = s[(i + 1) % 2];
                Fill(n, c, v[i + 2]);
                // Flat colour comes from the first outer corner, not the shared centre: triangle 0
                // takes it from v[1].
                Emit(c, fn, centre, s[i % 2], n, v[i + 1]);
            }
            break;
        }
    }
}

void Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
           bool clearZ) {
    // Right and bottom are exclusive, and a rectangle left empty by the cut writes nothing.
    const int l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    const int r = std::min(rect.right, target.width), b = std::min(rect.bottom, target.height);
    if (l >= r || t >= b) return;
    FormatInfo f;
    // A format that cannot be decoded skips the colour only; depth is still cleared below.
    if (clearColor && target.color && DecodeFormat(target.format, f))
        FillRect(target.color + static_cast<std::ptrdiff_t>(t) * target.pitch + l * f.bytes,
                 target.pitch, b - t, r - l, f.bytes, ArgbToRaw(f, argb));
    // Depth is 16 bits a pixel, hence 2 * l, and zPitch counts bytes, hence the cast before
    // adding.
    if (clearZ && target.z)
        FillRect(reinterpret_cast<uint8_t*>(target.z) +
                     static_cast<std::ptrdiff_t>(t) * target.zPitch + 2 * l,
                 target.zPitch, b - t, r - l, 2, DepthFromZ(z));
}

}  // namespace runtime::raster
