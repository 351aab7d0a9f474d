/*
 * Moves a rectangle of pixels between two buffers, choosing a row loop by comparing their formats.
 * ClipCopy has to come first: it cuts the rectangle to both buffers, and CopyPixels and the loops
 * below it index rows without checking bounds again. CopyPixels sets an overlapping source aside,
 * then dispatches; most converting loops unpack a row to 32-bit raw values, replace them in place
 * and pack them into the destination. Large byte copies and copies from indexed sources can run in
 * bands through a runner stored per thread.
 */
#include "gdi/PixelCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <quibddi.h>

#include "gdi/PaletteMatch.h"
#include "gdi/PixelFormat.h"

namespace platform::gdi {
namespace {

using platform::PixelBuffer;

struct Span {
    const std::uint8_t* lo;
    const std::uint8_t* hi;
};

// Address range of the whole buffer, row padding included. With a negative pitch the last row lies
// lowest: 3 rows at pitch -8 span top - 16 to top + 8.
Span MemoryOf(const PixelBuffer& b) {
    const std::uint8_t* first = b.top;
    const std::uint8_t* last = b.top + static_cast<std::ptrdiff_t>(b.height - 1) * b.pitch;
    const std::uint8_t* lo = std::min(first, last);
    const std::uint8_t* hi = std::max(first, last) + std::abs(b.pitch);
    return {lo, hi};
}

// Compares whole buffers, so two separate rectangles in one buffer also count as overlapping. The
// ranges are half open: buffers that only touch do not overlap.
bool Overlap(const PixelBuffer& a, const PixelBuffer& b) {
    Span sa = MemoryOf(a), sb = MemoryOf(b);
    return sa.lo < sb.hi && sb.lo < sa.hi;
}

std::size_t RowBytes(int width, int bpp) { return (static_cast<std::size_t>(width) * bpp + 7) / 8; }

// The calling thread's lent threads (QuibSetBandRunner).
thread_local QuibBandRunner t_runner = nullptr;
thread_local void* t_runnerContext = nullptr;

// Copies below this size stay on the calling thread: handing out bands costs more.
constexpr std::size_t kBandedBytes = std::size_t{1} << 19;
constexpr std::size_t kBandBytes = std::size_t{1} << 18;

// Runs rows(first, end) over [0, height): in bands on the lent threads when the copy writes at
// least kBandedBytes (bytes a row) and a runner is set, else at once on this thread.
template <class Rows>
void ForRows(int height, std::size_t rowBytes, const Rows& rows) {
    // The zero test also protects the division that sizes the bands.
    if (!t_runner || rowBytes == 0 || rowBytes * height < kBandedBytes) {
        rows(0, height);
        return;
    }
    // The job and the callable it points to live on the stack, so the runner must finish every
    // band before it returns.
    struct Job {
        const Rows* rows;
        int height, perBand;
        static void Band(void* job, int band) {
            const Job& j = *static_cast<const Job*>(job);
            (*j.rows)(band * j.perBand, std::min(j.height, (band + 1) * j.perBand));
        }
    } job{&rows, height, static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes))};
    // Rounds the band count up; Band trims the last one to height. For 1000 rows of 4000 bytes a
    // band is 262144 / 4000 = 65 rows, giving 16 bands, the last with rows 975 to 999.
    t_runner(t_runnerContext, (height + job.perBand - 1) / job.perBand, &Job::Band, &job);
}

void CopySameFormat(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r) {
    int bpp = dst.bitsPerPixel;
    if (bpp % 8 == 0) {
        const std::size_t bytesPerPixel = bpp / 8;
        const std::size_t bytes = bytesPerPixel * r.w;
        ForRows(r.h, bytes, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::memcpy(dst.Row(r.dy + y) + bytesPerPixel * r.dx,
                            src.Row(r.sy + y) + bytesPerPixel * r.sx, bytes);
        });
        return;
    }
    // Pixels narrower than a byte may start at different bit positions on the two sides, so they
    // go through raw values, and WriteRawRow keeps neighbours sharing the edge bytes.
    std::vector<std::uint32_t> raw(r.w);
    for (int y = 0; y < r.h; ++y) {
        ReadRawRow(src.Row(r.sy + y), r.sx, r.w, bpp, raw.data());
        WriteRawRow(dst.Row(r.dy + y), r.dx, r.w, bpp, raw.data());
    }
}

// Destination value of each source index, computed once per blit.
std::vector<std::uint32_t> IndexTranslation(const PixelBuffer& dst, const PixelBuffer& src) {
    // One entry for every value the source depth can hold, so the row loop indexes without a
    // bounds check.
    std::vector<std::uint32_t> table(std::size_t{1} << src.bitsPerPixel);
    if (IsIndexed(dst)) {
        auto matcher = MatcherFor(dst.palette, UsablePaletteSize(dst));
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = matcher->Nearest(IndexedColor(src, static_cast<std::uint32_t>(i)));
    } else {
        DirectCodec out(dst);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = out.FromRgb(IndexedColor(src, static_cast<std::uint32_t>(i)));
    }
    return table;
}

void CopyFromIndexed(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r) {
    const std::vector<std::uint32_t> table = IndexTranslation(dst, src);
    ForRows(r.h, RowBytes(r.w, dst.bitsPerPixel), [&](int first, int end) {
        // Bands may run at the same time, so each has its own row; the table is only read and can
        // be shared.
        std::vector<std::uint32_t> row(r.w);
        for (int y = first; y < end; ++y) {
            ReadRawRow(src.Row(r.sy + y), r.sx, r.w, src.bitsPerPixel, row.data());
            for (auto& v : row) v = table[v];
            WriteRawRow(dst.Row(r.dy + y), r.dx, r.w, dst.bitsPerPixel, row.data());
        }
    });
}

// A large blit from 16-bit pixels converts each of the 65536 values once instead of per pixel.
constexpr long long kWholeTableArea = 1 << 16;

template <class Convert>
void CopyThrough16BitTable(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r,
                           Convert&& convert) {
    std::vector<std::uint32_t> table(1 << 16);
    for (std::uint32_t v = 0; v < table.size(); ++v) table[v] = convert(v);
    std::vector<std::uint32_t> row(r.w);
    for (int y = 0; y < r.h; ++y) {
        ReadRawRow(src.Row(r.sy + y), r.sx, r.w, 16, row.data());
        for (auto& v : row) v = table[v];
        WriteRawRow(dst.Row(r.dy + y), r.dx, r.w, dst.bitsPerPixel, row.data());
    }
}

// Multiplies in 64 bits so a large rectangle cannot overflow int. 256 x 256 just qualifies; 255 x
// 256 = 65280 does not.
bool WorthA16BitTable(const PixelBuffer& src, const CopyRect& r) {
    return src.bitsPerPixel == 16 && static_cast<long long>(r.w) * r.h >= kWholeTableArea;
}

void CopyDirectToIndexed(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r) {
    DirectCodec in(src);
    auto matcher = MatcherFor(dst.palette, UsablePaletteSize(dst));
    if (WorthA16BitTable(src, r))
        return CopyThrough16BitTable(
            dst, src, r, [&](std::uint32_t v) { return matcher->Nearest(in.ToRgb(v)); });
    // Neighbouring pixels often repeat a colour (flat areas).
    std::uint32_t lastRaw = 0;
    // Matching raw 0 up front makes the remembered pair valid before the first pixel.
    std::uint32_t lastIndex = matcher->Nearest(in.ToRgb(0));
    const Masks masks = EffectiveMasks(src);
    if (dst.bitsPerPixel == 8 && (src.bitsPerPixel == 24 || src.bitsPerPixel == 32) &&
        masks.red == 0xFF0000 && masks.green == 0xFF00 && masks.blue == 0xFF) {
        // A photograph into an 8-bit surface: its bytes are the colour, and each pixel is read,
        // matched and written in one pass.
        const int bytes = src.bitsPerPixel / 8;
        for (int y = 0; y < r.h; ++y)
            matcher->NearestRow(src.Row(r.sy + y) + static_cast<std::size_t>(r.sx) * bytes, bytes,
                                r.w, dst.Row(r.dy + y) + r.dx);
        return;
    }
    std::vector<std::uint32_t> row(r.w);
    for (int y = 0; y < r.h; ++y) {
        ReadRawRow(src.Row(r.sy + y), r.sx, r.w, src.bitsPerPixel, row.data());
        for (auto& v : row) {
            if (v != lastRaw) {
                lastRaw = v;
                lastIndex = matcher->Nearest(in.ToRgb(v));
            }
            v = lastIndex;
        }
        WriteRawRow(dst.Row(r.dy + y), r.dx, r.w, dst.bitsPerPixel, row.data());
    }
}

// Colours pass through 8 bits a channel: 5-6-5 red 0xF800 becomes 0xFF0000, then 0x7C00 in 5-5-5.
// Bits outside the destination's masks are written as 0, while the same-format copy keeps them.
void CopyDirectToDirect(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r) {
    DirectCodec in(src), out(dst);
    if (WorthA16BitTable(src, r))
        return CopyThrough16BitTable(dst, src, r,
                                     [&](std::uint32_t v) { return out.FromRgb(in.ToRgb(v)); });
    std::vector<std::uint32_t> row(r.w);
    for (int y = 0; y < r.h; ++y) {
        ReadRawRow(src.Row(r.sy + y), r.sx, r.w, src.bitsPerPixel, row.data());
        for (auto& v : row) v = out.FromRgb(in.ToRgb(v));
        WriteRawRow(dst.Row(r.dy + y), r.dx, r.w, dst.bitsPerPixel, row.data());
    }
}

}  // namespace

// Pitch is negative when rows run upwards in memory, hence the absolute value. A pitch of at least
// one row's bytes keeps rows from sharing a byte, so bands can write side by side.
bool HasPixels(const PixelBuffer& b) {
    return b.top && b.width > 0 && b.height > 0 && IsSupportedDepth(b.bitsPerPixel) &&
           static_cast<std::size_t>(std::abs(b.pitch)) >= RowBytes(b.width, b.bitsPerPixel);
}

bool ClipCopy(const PixelBuffer& dst, const PixelBuffer& src, long long dx, long long dy,
              long long sx, long long sy, long long w, long long h, CopyRect& r) {
    if (!HasPixels(dst) || !HasPixels(src)) return false;
    // Callers pass 32-bit values and sums of a few of them; a bound far beyond those keeps the
    // sums below from overflowing whatever arrives.
    constexpr long long kFar = 1LL << 40;
    if (std::abs(dx) > kFar || std::abs(dy) > kFar || std::abs(sx) > kFar || std::abs(sy) > kFar)
        return false;
    w = std::min(w, kFar);
    h = std::min(h, kFar);
    // Columns left of the destination are dropped from both sides: dx = -3, sx = 5, w = 10 becomes
    // dx = 0, sx = 8, w = 7.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // Runs after the destination step, which may have raised sx, and can only increase dx, so
    // neither ends up negative: dx = 0, sx = -2, w = 7 becomes dx = 2, sx = 0, w = 5.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // A start beyond either buffer gives a negative size, rejected below, so the narrowing casts
    // lose nothing.
    w = std::min({w, dst.width - dx, src.width - sx});
    h = std::min({h, dst.height - dy, src.height - sy});
    if (w <= 0 || h <= 0) return false;
    r = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
         static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
    return true;
}

void CopyPixels(const PixelBuffer& dst, const PixelBuffer& src, const CopyRect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (Overlap(dst, src)) {
        // Take the source rectangle aside first, so no row is read after it was overwritten.
        PixelBuffer aside = src;
        aside.width = r.w;
        aside.height = r.h;
        // Pads rows to a multiple of 4 bytes: 5 pixels of 24 bits take 15, so the pitch is 16.
        aside.pitch = static_cast<int>((RowBytes(r.w, src.bitsPerPixel) + 3) & ~std::size_t{3});
        std::vector<std::uint8_t> memory(static_cast<std::size_t>(aside.pitch) * r.h);
        aside.top = memory.data();
        CopySameFormat(aside, src, CopyRect{0, 0, r.sx, r.sy, r.w, r.h});
        // The new memory shares nothing with dst, so this call goes straight to the dispatch.
        CopyPixels(dst, aside, {r.dx, r.dy, 0, 0, r.w, r.h});
        return;
    }
    // An indexed source is tested before an indexed destination, because CopyDirectToIndexed
    // decodes its source through channel masks.
    if (SameFormat(dst, src))
        CopySameFormat(dst, src, r);
    else if (IsIndexed(src))
        CopyFromIndexed(dst, src, r);
    else if (IsIndexed(dst))
        CopyDirectToIndexed(dst, src, r);
    else
        CopyDirectToDirect(dst, src, r);
}

// With a runner set, rows may be called once per band with the same context, possibly from several
// threads at once.
void ForRowsInBands(int height, std::size_t rowBytes,
                    void (*rows)(void* context, int first, int end), void* context) {
    ForRows(height, rowBytes, [&](int first, int end) { rows(context, first, end); });
}

}  // namespace platform::gdi

// Affects only copies started from the calling thread; a null runner brings back single-threaded
// copying.
extern "C" void QuibSetBandRunner(QuibBandRunner runner, void* context) {
    platform::gdi::t_runner = runner;
    platform::gdi::t_runnerContext = context;
}
