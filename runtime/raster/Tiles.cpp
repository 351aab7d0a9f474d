// Nothing here writes outside the tile, so tiles can be drawn on any threads at once.
#include "raster/Tiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "raster/Binning.h"

namespace runtime::raster::detail {

namespace {

// Targets whose colour and depth take more than this are written out past the caches: about half
// a last-level cache, which the textures and everything else share. (A 1920 x 1080 frame's
// 12 MB stays there, and the copy that shows it finds it; a 3840 x 2160 one's 50 MB would only
// push out what is still to be drawn.)
constexpr std::size_t kStreamBytes = std::size_t{16} << 20;

// Rows at least this long are filled by memset and memcpy.
constexpr std::size_t kLongRow = 1024;

// Fills a box of one row after another with a value of `bytes` bytes. A tile's rows are a few
// hundred bytes: they are stored sixteen bytes at a time here rather than handed to memset or
// memcpy, whose calls would cost more than the stores; longer rows (a clear drawn whole) go to
// them.
void FillBox(uint8_t* base, std::ptrdiff_t pitch, const Box& b, int bytes, uint32_t value) {
    const int count = b.x1 - b.x0 + 1;
    const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
    uint8_t* first = base + b.y0 * pitch + static_cast<std::ptrdiff_t>(b.x0) * bytes;
    uint8_t v[4];
    std::memcpy(v, &value, 4);
    if (bytes == 3 || rowBytes >= kLongRow) {
        const bool uniform = bytes == 1 || ((bytes < 3 || v[2] == v[0]) &&
                                            (bytes < 4 || v[3] == v[0]) && v[1] == v[0]);
        if (uniform) {
            for (int y = b.y0; y <= b.y1; ++y, first += pitch) std::memset(first, v[0], rowBytes);
            return;
        }
        for (int x = 0; x < count; ++x) std::memcpy(first + x * bytes, v, bytes);
        uint8_t* row = first + pitch;
        for (int y = b.y0 + 1; y <= b.y1; ++y, row += pitch) std::memcpy(row, first, rowBytes);
        return;
    }
    // One, two or four bytes: sixteen bytes hold the value a whole number of times, from any
    // pixel on.
    const uint32_t word = bytes == 1   ? (value & 0xFF) * 0x01010101u
                          : bytes == 2 ? (value & 0xFFFF) * 0x00010001u
                                       : value;
    const __m128i w = _mm_set1_epi32(static_cast<int>(word));
    uint8_t tail[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tail), w);
    for (int y = b.y0; y <= b.y1; ++y, first += pitch) {
        std::size_t i = 0;
        for (; i + 16 <= rowBytes; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i), w);
        for (; i < rowBytes; ++i) first[i] = tail[i & 15];
    }
}

bool Intersect(const Box& a, const Box& b, Box& out) {
    out = {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return out.x0 <= out.x1 && out.y0 <= out.y1;
}

void ClearIn(const TargetMemory& m, const ClearRec& cl, const Box& area) {
    if (cl.color) FillBox(m.color, m.pitch, area, cl.bytes, cl.raw);
    if (cl.z)
        FillBox(reinterpret_cast<uint8_t*>(m.z), m.zPitch, area, 2,
                cl.depth | static_cast<uint32_t>(cl.depth) << 16);
}

// Memory that addresses the tile's own copy with the target's coordinates: pixel (x, y) of the
// box at the same place in the copy as in the target, rows kTileSize pixels apart. The bases
// point before the copies when the box is not at the origin: only pixels of the box are used.
TargetMemory TileView(const TargetMemory& m, const Box& box, uint8_t* color, uint16_t* z) {
    const int bytes = m.bitsPerPixel / 8;
    TargetMemory v = m;
    v.pitch = kTileSize * bytes;
    v.color = reinterpret_cast<uint8_t*>(
        reinterpret_cast<std::uintptr_t>(color) -
        static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(box.y0) * v.pitch +
                                    box.x0 * bytes));
    if (m.z) {
        v.zPitch = kTileSize * 2;
        v.z = reinterpret_cast<uint16_t*>(
            reinterpret_cast<std::uintptr_t>(z) -
            static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(box.y0) * v.zPitch +
                                        box.x0 * 2));
    }
    return v;
}

// Copies the box's rows from one memory to the other. stream: the rows are written past the
// caches (the target's copy of a finished tile is not read again soon), where they are aligned.
void CopyBox(uint8_t* to, std::ptrdiff_t toPitch, const uint8_t* from, std::ptrdiff_t fromPitch,
             const Box& b, int bytes, bool stream = false) {
    const std::size_t rowBytes = static_cast<std::size_t>(b.x1 - b.x0 + 1) * bytes;
    to += b.y0 * toPitch + static_cast<std::ptrdiff_t>(b.x0) * bytes;
    from += b.y0 * fromPitch + static_cast<std::ptrdiff_t>(b.x0) * bytes;
    stream = stream && (reinterpret_cast<std::uintptr_t>(to) & 15) == 0 && (toPitch & 15) == 0;
    for (int y = b.y0; y <= b.y1; ++y, to += toPitch, from += fromPitch) {
        std::size_t i = 0;
        if (stream)
            for (; i + 16 <= rowBytes; i += 16)
                _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        for (; i + 16 <= rowBytes; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        for (; i < rowBytes; ++i) to[i] = from[i];
    }
}

}  // namespace

void CarryOutClear(const Recording& r, const ClearRec& cl, const Box& area) {
    ClearIn(r.memory, cl, area);
}

void PrepareContexts(const Recording& r, RowWork& work) {
    if (work.ctxsOf == r.flushes) return;
    work.ctxs = r.ctxs;
    work.ctxsOf = r.flushes;
}

namespace {

// The part of box that present's area holds, and where it goes; false when none.
bool PresentPart(const PresentCopy& present, const Box& box, int bytes, Box& part, uint8_t*& to) {
    const Rect& a = present.area;
    part = {std::max(box.x0, a.left), std::max(box.y0, a.top), std::min(box.x1, a.right - 1),
            std::min(box.y1, a.bottom - 1)};
    if (part.x0 > part.x1 || part.y0 > part.y1) return false;
    to = present.to + static_cast<std::ptrdiff_t>(part.y0 - a.top) * present.pitch +
         static_cast<std::ptrdiff_t>(part.x0 - a.left) * bytes;
    return true;
}

// The present's destination addressed with the target's coordinates, as CopyBox takes them: to
// is where part's first pixel goes.
uint8_t* Rebased(uint8_t* to, const PresentCopy& present, const Box& part, int bytes) {
    return reinterpret_cast<uint8_t*>(
        reinterpret_cast<std::uintptr_t>(to) -
        static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(part.y0) * present.pitch +
                                    static_cast<std::ptrdiff_t>(part.x0) * bytes));
}

}  // namespace

void CopyRow(const Recording& r, const PresentCopy& present, int row) {
    const TargetMemory& m = r.memory;
    const int bytes = m.bitsPerPixel / 8;
    const Box rowBox{0, row << kTileShift, m.width - 1,
                     std::min((row << kTileShift) + kTileSize, m.height) - 1};
    Box part;
    uint8_t* to;
    if (PresentPart(present, rowBox, bytes, part, to))
        CopyBox(Rebased(to, present, part, bytes), present.pitch, m.color, m.pitch, part, bytes);
}

void DrawTile(const Recording& r, RowWork& work, int row, int tx, const PresentCopy* present,
              const std::atomic<bool>* depthDead) {
    const TargetMemory& m = r.memory;
    const Box box{tx << kTileShift, row << kTileShift,
                  std::min((tx << kTileShift) + kTileSize, m.width) - 1,
                  std::min((row << kTileShift) + kTileSize, m.height) - 1};
    const uint32_t* e = work.entries.data() + work.offsets[tx];
    const uint32_t* end = work.entries.data() + work.offsets[tx + 1];
    // The tile's own entries and the wide ones, merged back into recorded order: the next item
    // that may touch the tile, or kNone.
    const uint32_t* w = work.wide.data();
    const uint32_t* wideEnd = w + work.wide.size();
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    auto next = [&]() -> uint32_t {
        for (;;) {
            if (e == end && w == wideEnd) return kNone;
            if (w == wideEnd || (e != end && *e < *w)) return work.items[*e++];
            const uint32_t item = work.items[*w++];
            if ((item & kClearItem) || TouchesTile(work.tris[item], tx, row)) return item;
        }
    };
    uint32_t item = next();
    if (item == kNone) {
        // Nothing touches the tile: its pixels stay as they are, and go to the present so.
        Box part;
        uint8_t* to;
        if (present && PresentPart(*present, box, m.bitsPerPixel / 8, part, to))
            CopyBox(Rebased(to, *present, part, m.bitsPerPixel / 8), present->pitch, m.color,
                    m.pitch, part, m.bitsPerPixel / 8);
        return;
    }

    // The copy starts as the target holds the tile, or, when the first thing done in the tile
    // is a clear of all of it, as that clear leaves it.
    const TargetMemory view = TileView(m, box, work.color, work.z);
    const int bytes = m.bitsPerPixel / 8;
    bool colorFresh = false, zFresh = false;
    if (item & kClearItem) {
        const ClearRec& cl = r.clears[item & ~kClearItem];
        const Box& a = cl.area;
        if (a.x0 <= box.x0 && a.y0 <= box.y0 && a.x1 >= box.x1 && a.y1 >= box.y1) {
            ClearIn(view, cl, box);
            colorFresh = cl.color;
            zFresh = cl.z || !m.z;
            item = next();
        }
    }
    if (!colorFresh) CopyBox(view.color, view.pitch, m.color, m.pitch, box, bytes);
    if (!zFresh && m.z)
        CopyBox(reinterpret_cast<uint8_t*>(view.z), view.zPitch,
                reinterpret_cast<const uint8_t*>(m.z), m.zPitch, box, 2);

    // The draw contexts, drawing into the copy (every context of a recording draws into its
    // one target).
    for (DrawCtx& c : work.ctxs) {
        c.color = view.color;
        c.pitch = view.pitch;
        c.z = view.z;
        c.zPitch = view.zPitch;
        // The copy's rows are whole tiles wide: no group of lanes reaches past its memory.
        c.width = box.x0 + kTileSize;
    }
    for (; item != kNone; item = next()) {
        Box area;
        if (item & kClearItem) {
            const ClearRec& cl = r.clears[item & ~kClearItem];
            if (Intersect(box, cl.area, area)) ClearIn(view, cl, area);
            continue;
        }
        const TriSetup& t = work.tris[item];
        if (!Intersect(box, Box{t.xo, t.yo, t.x1, t.y1}, area)) continue;
        const DrawCtx& ctx = work.ctxs[t.ctx];
        ctx.raster(ctx, t, area);
    }
    // A target larger than the caches is written past them: keeping its tiles there would only
    // push out what is still to be drawn. A smaller one stays, for the copy that shows it.
    const bool stream = static_cast<std::size_t>(m.height) * (m.pitch + (m.z ? m.zPitch : 0)) >
                        kStreamBytes;
    CopyBox(m.color, m.pitch, view.color, view.pitch, box, bytes, stream);
    Box part;
    uint8_t* to;
    if (present && PresentPart(*present, box, bytes, part, to))
        CopyBox(Rebased(to, *present, part, bytes), present->pitch, view.color, view.pitch, part,
                bytes, stream);
    // The depth stays in the tile's copy when the next frame clears it before anyone can read it.
    if (m.z && !(depthDead && depthDead->load(std::memory_order_acquire)))
        CopyBox(reinterpret_cast<uint8_t*>(m.z), m.zPitch, reinterpret_cast<const uint8_t*>(view.z),
                view.zPitch, box, 2, stream);
    if (stream) _mm_sfence();
}

}  // namespace runtime::raster::detail
