// Nothing here writes outside the tile, so tiles can be drawn on any threads at once.
#include "raster/Tiles.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

#include "raster/Binning.h"

namespace runtime::raster::detail {

namespace {

// Fills a box of one row after another with a value of `bytes` bytes. Rows of a tile are a few
// hundred bytes: they are stored sixteen bytes at a time here rather than handed to memset or
// memcpy, whose calls would cost more than the stores.
void FillBox(uint8_t* base, std::ptrdiff_t pitch, const Box& b, int bytes, uint32_t value) {
    const int count = b.x1 - b.x0 + 1;
    const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
    uint8_t* first = base + b.y0 * pitch + static_cast<std::ptrdiff_t>(b.x0) * bytes;
    if (bytes == 3) {
        uint8_t v[4];
        std::memcpy(v, &value, 4);
        for (int x = 0; x < count; ++x) std::memcpy(first + x * 3, v, 3);
        uint8_t* row = first + pitch;
        for (int y = b.y0 + 1; y <= b.y1; ++y, row += pitch) std::memcpy(row, first, rowBytes);
        return;
    }
    // One, two or four bytes: sixteen bytes hold the value a whole number of times, from any
    // pixel on.
    const uint32_t word = bytes == 1   ? (value & 0xFF) * 0x01010101u
                          : bytes == 2 ? (value & 0xFFFF) * 0x00010001u
                                       : value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(word));
    uint8_t tail[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tail), v);
    for (int y = b.y0; y <= b.y1; ++y, first += pitch) {
        std::size_t i = 0;
        for (; i + 16 <= rowBytes; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i), v);
        for (; i < rowBytes; ++i) first[i] = tail[i & 15];
    }
}

bool Intersect(const Box& a, const Box& b, Box& out) {
    out = {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return out.x0 <= out.x1 && out.y0 <= out.y1;
}

}  // namespace

void CarryOutClear(const Recording& r, const ClearRec& cl, const Box& area) {
    const TargetMemory& m = r.memory;
    if (cl.color) FillBox(m.color, m.pitch, area, cl.bytes, cl.raw);
    if (cl.z)
        FillBox(reinterpret_cast<uint8_t*>(m.z), m.zPitch, area, 2,
                cl.depth | static_cast<uint32_t>(cl.depth) << 16);
}

void DrawTile(const Recording& r, const RowWork& work, int row, int tx) {
    const TargetMemory& m = r.memory;
    const Box box{tx << kTileShift, row << kTileShift,
                  std::min((tx << kTileShift) + kTileSize, m.width) - 1,
                  std::min((row << kTileShift) + kTileSize, m.height) - 1};
    auto carryOut = [&](const TriSetup& t) {
        Box area;
        if (t.ctx == kClearCtx) {
            const ClearRec& cl = r.clears[t.xo];
            if (Intersect(box, cl.area, area)) CarryOutClear(r, cl, area);
            return;
        }
        if (!Intersect(box, Box{t.xo, t.yo, t.x1, t.y1}, area)) return;
        const DrawCtx& ctx = r.ctxs[t.ctx];
        ctx.raster(ctx, t, area);
    };
    const uint32_t* e = work.entries.data() + work.offsets[tx];
    const uint32_t* end = work.entries.data() + work.offsets[tx + 1];
    // The tile's own entries and the wide ones, merged back into recorded order.
    const uint32_t* w = work.wide.data();
    const uint32_t* wideEnd = w + work.wide.size();
    while (e != end || w != wideEnd) {
        if (w == wideEnd || (e != end && *e < *w)) {
            carryOut(work.tris[*e++]);
            continue;
        }
        const TriSetup& t = work.tris[*w++];
        if (t.ctx == kClearCtx || TouchesTile(t, tx, row)) carryOut(t);
    }
}

}  // namespace runtime::raster::detail
