// Set-up and binning of a chunk: primitives into triangles, each triangle set up once and
// listed in every tile it may cover (or once as a wide one); clears alike.
#include <algorithm>

#include "raster/Recording.h"

namespace runtime::raster::detail {

// Replays recorded draws through a Binner. SetupChunk runs it over one chunk's range: set-up
// triangles and clears go into the chunk's list, each wide one is noted once, and the others leave
// a (tile, entry) pair per tile. A counting sort then turns the pairs into per-tile lists that
// keep the recorded order. DrawDirect runs the same Binner over the whole recording but rasterizes
// at once and fills no lists.
bool TouchesTile(const TriSetup& t, int tx, int ty) {
    // Some pixel centre of the tile is inside every edge's half-plane: each edge is tested at
    // the tile's corner furthest inside it.
    const int y0 = std::max(ty << kTileShift, t.yo);
    const int y1 = std::min((ty << kTileShift) + kTileSize - 1, t.y1);
    const int x0 = std::max(tx << kTileShift, t.xo);
    const int x1 = std::min((tx << kTileShift) + kTileSize - 1, t.x1);
    if (x0 > x1 || y0 > y1) return false;
    for (int i = 0; i < 3; ++i) {
        // Edge values are relative to (xo, yo), and 64-bit coordinates keep the products from
        // overflowing int. The three edges may pass at different corners, so a tile can be kept
        // without a covered pixel, but a covered one is not dropped.
        const int64_t x = t.dEx[i] > 0 ? x1 : x0, y = t.dEy[i] > 0 ? y1 : y0;
        if (t.e00[i] + t.dEx[i] * (x - t.xo) + t.dEy[i] * (y - t.yo) < 0) return false;
    }
    return true;
}

namespace {

struct Slot {
    PVert p;
    const TLVertex* v = nullptr;
    bool ok = false;
    bool guard = false;
};

class Binner {
public:
    // direct: every triangle and clear is carried out at once, whole, instead of binned (the
    // whole recording on one thread, in recorded order: the pixels are the tiles' own).
    Binner(const Recording& r, const RecordView& v, Chunk& chunk, bool direct = false)
        : r_(r), v_(v), chunk_(chunk), direct_(direct) {}

    void Fill(Slot& s, const DrawCtx& c, const TLVertex& v) {
        s.v = &v;
        s.ok = PrepareVertex(c, v, s.p, s.guard);
    }

    void Emit(const DrawCtx& c, uint32_t ctx, const Slot& a, const Slot& b, const Slot& d,
              const TLVertex& flat) {
        if (!a.ok || !b.ok || !d.ok) return;
        if (a.guard && b.guard && d.guard) {
            Add(c, ctx, a.p, b.p, d.p, flat);
            return;
        }
        PVert poly[kMaxGuardPolygon];
        // An n-vertex polygon gives n - 2 triangles fanned from poly[0]: 5 vertices give (0,1,2),
        // (0,2,3), (0,3,4). A result of 0 adds nothing. The flat colours still come from the
        // original triangle's vertex.
        const int n = GuardClip(c, *a.v, *b.v, *d.v, poly);
        for (int i = 1; i + 1 < n; ++i) Add(c, ctx, poly[0], poly[i], poly[i + 1], flat);
    }

    void Draw(const DrawRec& d) {
        const DrawCtx& c = v_.ctxs[d.index];
        const uint32_t ctx = d.index;
        const TLVertex* v = v_.vertices + d.first;
        const int count = static_cast<int>(d.count);
        switch (d.primitive) {
        case Primitive::TriangleList:
            for (int i = 0; i + 2 < count; i += 3) {
                Slot a, b, e;
                Fill(a, c, v[i]);
                Fill(b, c, v[i + 1]);
                Fill(e, c, v[i + 2]);
                Emit(c, ctx, a, b, e, v[i]);
            }
            break;
        case Primitive::TriangleStrip: {
            Slot s[3];
            // Two vertices are read before the count is checked; Queue::Draw turns away counts
            // below 3.
            Fill(s[0], c, v[0]);
            Fill(s[1], c, v[1]);
            for (int i = 0; i + 2 < count; ++i) {
                // The slots form a ring, so each vertex is prepared once. At i = 1, v[3]
                // overwrites slot 0, whose v[0] is no longer needed, while slots 1 and 2 still
                // hold v[1] and v[2].
                Slot& n = s[(i + 2) % 3];
                Fill(n, c, v[i + 2]);
                const Slot& p0 = s[i % 3];
                const Slot& p1 = s[(i + 1) % 3];
                // Every other triangle is listed backwards, so all keep one winding.
                if (i % 2 == 0)
                    Emit(c, ctx, p0, p1, n, v[i]);
                else
                    Emit(c, ctx, p1, p0, n, v[i]);
            }
            break;
        }
        case Primitive::TriangleFan: {
            Slot centre, s[2];
            Fill(centre, c, v[0]);
            // Every triangle of the fan uses the centre, so none can be drawn without it.
            if (!centre.ok) return;
            Fill(s[0], c, v[1]);
            for (int i = 0; i + 2 < count; ++i) {
                Slot& n = s[(i + 1) % 2];
                Fill(n, c, v[i + 2]);
                Emit(c, ctx, centre, s[i % 2], n, v[i + 1]);
            }
            break;
        }
        }
    }

    void Clear(uint32_t index) {
        const Box& a = v_.clears[index].area;
        if (direct_) {
            CarryOutClear(r_, v_.clears[index], a);
            return;
        }
        TriSetup& t = Next();
        t.ctx = kClearCtx;
        // A clear borrows a triangle's slot: xo holds the clear's index, not a coordinate, so ctx
        // must be compared with kClearCtx before xo is used.
        t.xo = static_cast<int>(index);
        t.yo = a.y0, t.x1 = a.x1, t.y1 = a.y1;
        const uint32_t entry = chunk_.count++;
        const int tx0 = a.x0 >> kTileShift, tx1 = a.x1 >> kTileShift;
        const int ty0 = a.y0 >> kTileShift, ty1 = a.y1 >> kTileShift;
        if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > kWideTiles) {
            chunk_.wide.push_back(entry);
            return;
        }
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) Bin(ty * v_.tilesX + tx, entry);
    }

private:
    // The next slot of the chunk's list; slots are kept from flush to flush and written over.
    TriSetup& Next() {
        if (chunk_.count == chunk_.tris.size()) chunk_.tris.emplace_back();
        return chunk_.tris[chunk_.count];
    }

    void Bin(int tile, uint32_t entry) {
        // The tile sits in the high half and the entry in the low: tile 5, entry 3 is 0x500000003.
        chunk_.pairs.push_back(static_cast<uint64_t>(tile) << 32 | entry);
    }

    void Add(const DrawCtx& c, uint32_t ctx, const PVert& a, const PVert& b, const PVert& d,
             const TLVertex& flat) {
        if (direct_) {
            TriSetup t;
            if (SetupTriangle(c, a, b, d, flat.color, flat.specular, t))
                c.raster(c, t, Box{t.xo, t.yo, t.x1, t.y1});
            return;
        }
        TriSetup& t = Next();
        // A rejected triangle leaves count alone, so the next one reuses this slot.
        if (!SetupTriangle(c, a, b, d, flat.color, flat.specular, t)) return;
        t.ctx = ctx;
        const uint32_t entry = chunk_.count++;
        const int tx0 = t.xo >> kTileShift, tx1 = t.x1 >> kTileShift;
        const int ty0 = t.yo >> kTileShift, ty1 = t.y1 >> kTileShift;
        const int tiles = (tx1 - tx0 + 1) * (ty1 - ty0 + 1);
        if (tiles > kWideTiles) {
            chunk_.wide.push_back(entry);
            return;
        }
        // With so few tiles the per-tile test is skipped, and a tile the triangle misses may be
        // listed.
        if (tiles <= 4) {
            for (int ty = ty0; ty <= ty1; ++ty)
                for (int tx = tx0; tx <= tx1; ++tx) Bin(ty * v_.tilesX + tx, entry);
            return;
        }
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                if (TouchesTile(t, tx, ty)) Bin(ty * v_.tilesX + tx, entry);
    }

    const Recording& r_;  // for the target's memory, in direct mode only
    const RecordView v_;
    Chunk& chunk_;
    const bool direct_;
};

}  // namespace

// The view holds raw pointers, valid only while the recording's vectors do not reallocate.
RecordView ViewOf(const Recording& r) {
    return {r.draws.data(), r.vertices.data(), r.ctxs.data(), r.clears.data(), r.tilesX, r.tilesY};
}

void SetupChunk(const Recording& r, Chunk& chunk) {
    chunk.count = 0;
    chunk.pairs.clear();
    chunk.wide.clear();
    // Records are read through the chunk's view, since the recording thread may still be appending
    // to the vectors.
    Binner binner(r, chunk.view, chunk);
    for (uint32_t i = chunk.begin; i < chunk.end; ++i) {
        const DrawRec& d = chunk.view.draws[i];
        if (d.clear)
            binner.Clear(d.index);
        else
            binner.Draw(d);
    }
    // Counting sort by tile; entries keep their recorded order within a tile.
    const std::size_t tiles = static_cast<std::size_t>(chunk.view.tilesX) * chunk.view.tilesY;
    chunk.offsets.assign(tiles + 1, 0);
    // Counts go one place up so that the running sum yields starts: counts 2, 0, 1 become offsets
    // 0, 2, 2, 3, and tile 2 owns entries [2, 3).
    for (uint64_t p : chunk.pairs) ++chunk.offsets[(p >> 32) + 1];
    for (std::size_t t = 0; t < tiles; ++t) chunk.offsets[t + 1] += chunk.offsets[t];
    // Write cursors are a copy, because the scatter advances them and offsets must keep the
    // starts.
    chunk.fill.assign(chunk.offsets.begin(), chunk.offsets.end() - 1);
    chunk.entries.resize(chunk.pairs.size());
    for (uint64_t p : chunk.pairs) chunk.entries[chunk.fill[p >> 32]++] = static_cast<uint32_t>(p);
}

void DrawDirect(const Recording& r) {
    // Stays empty: direct mode returns before touching the chunk.
    Chunk none;
    Binner binner(r, ViewOf(r), none, true);
    for (const DrawRec& d : r.draws) {
        if (d.clear)
            binner.Clear(d.index);
        else
            binner.Draw(d);
    }
}

}  // namespace runtime::raster::detail
