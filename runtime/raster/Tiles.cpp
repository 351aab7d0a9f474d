// Drawing one tile: its clears and triangles from every chunk, in recorded order, each cut to
// the tile. Nothing here writes outside the tile, so tiles can be drawn on any threads at once.
#include <algorithm>
#include <cstring>

#include "raster/Recording.h"

namespace runtime::raster::detail {

namespace {

// Fills a box of one row after another with a value of `bytes` bytes.
void FillBox(uint8_t* base, std::ptrdiff_t pitch, const Box& b, int bytes, uint32_t value) {
    const int count = b.x1 - b.x0 + 1;
    const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
    uint8_t v[4];
    std::memcpy(v, &value, 4);
    const bool uniform = bytes == 1 || ((bytes < 3 || v[2] == v[0]) &&
                                        (bytes < 4 || v[3] == v[0]) && v[1] == v[0]);
    uint8_t* first = base + b.y0 * pitch + static_cast<std::ptrdiff_t>(b.x0) * bytes;
    if (uniform) {
        for (int y = b.y0; y <= b.y1; ++y, first += pitch) std::memset(first, v[0], rowBytes);
        return;
    }
    for (int x = 0; x < count; ++x) std::memcpy(first + x * bytes, v, bytes);
    uint8_t* row = first + pitch;
    for (int y = b.y0 + 1; y <= b.y1; ++y, row += pitch) std::memcpy(row, first, rowBytes);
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

void DrawTile(const Recording& r, int tile) {
    const TargetMemory& m = r.memory;
    const int tx = tile % r.tilesX, ty = tile / r.tilesX;
    const Box box{tx << kTileShift, ty << kTileShift,
                  std::min((tx << kTileShift) + kTileSize, m.width) - 1,
                  std::min((ty << kTileShift) + kTileSize, m.height) - 1};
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
    for (int c = 0; c < r.chunkCount; ++c) {
        const Chunk& chunk = r.chunks[c];
        const uint32_t* e = chunk.entries.data() + chunk.offsets[tile];
        const uint32_t* end = chunk.entries.data() + chunk.offsets[tile + 1];
        // The tile's own entries and the wide ones, merged back into recorded order.
        const uint32_t* w = chunk.wide.data();
        const uint32_t* wideEnd = w + chunk.wide.size();
        while (e != end || w != wideEnd) {
            if (w == wideEnd || (e != end && *e < *w)) {
                carryOut(chunk.tris[*e++]);
                continue;
            }
            const TriSetup& t = chunk.tris[*w++];
            if (t.ctx == kClearCtx || TouchesTile(t, tx, ty)) carryOut(t);
        }
    }
}

}  // namespace runtime::raster::detail
