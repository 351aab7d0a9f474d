#include "raster/Binning.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "raster/GuardClip.h"
#include "raster/SetupLanes.h"
#include "raster/Tiles.h"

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
    // Without work, every triangle and clear is carried out at once, cut to the rows row0 to
    // row1 (the whole recording on one thread, in recorded order: the pixels are the tiles'
    // own); with it, those that touch row `row` of tiles are binned into the row's tiles.
    Binner(const Recording& r, RowWork* work, int row)
        : r_(r), work_(work), row0_(row << kTileShift), row1_(row0_ + kTileSize - 1) {}
    Binner(const Recording& r, int row0, int row1)
        : r_(r), work_(nullptr), row0_(row0), row1_(row1),
          cut_(row0 > 0 || row1 < r.memory.height - 1) {}

    void Fill(Slot& s, const DrawCtx& c, const TLVertex& v) {
        s.v = &v;
        s.ok = PrepareVertex(c, v, s.p, s.guard);
    }

    void Emit(const DrawCtx& c, uint32_t ctx, const Slot& a, const Slot& b, const Slot& d,
              const TLVertex& flat) {
        if (!a.ok || !b.ok || !d.ok) return;
        if (a.guard && b.guard && d.guard) {
            if (!c.setupLanes) {
                Add(c, ctx, a.p, b.p, d.p, flat.color, flat.specular);
                return;
            }
            // What its area alone rejects (no area, culled) takes no lane: SetupTriangle would
            // have stopped there too.
            if (!AreaDraws(c, SignedArea(a.p, b.p, d.p))) return;
            // Triangles of one context are set up together, and placed in the order they came.
            if (batch_.n != 0 && batchCtx_ != ctx) Finish();
            batchCtx_ = ctx;
            batch_.Add(c, a.p, b.p, d.p, flat.color, flat.specular);
            if (batch_.n == c.lanes) Finish();
            return;
        }
        Finish();
        PVert poly[kMaxGuardPolygon];
        const int n = GuardClip(c, *a.v, *b.v, *d.v, poly);
        for (int i = 1; i + 1 < n; ++i)
            Add(c, ctx, poly[0], poly[i], poly[i + 1], flat.color, flat.specular);
    }

    // Sets up and places the triangles collected for the lanes.
    void Finish() {
        const int n = batch_.n;
        if (n == 0) return;
        const DrawCtx& c = ctxs_[batchCtx_];
        if (n < kMinLaneTriangles) {
            for (int k = 0; k < n; ++k)
                Add(c, batchCtx_, batch_.v[0][k], batch_.v[1][k], batch_.v[2][k],
                    batch_.flatColor[k], batch_.flatSpecular[k]);
            batch_.Clear();
            return;
        }
        if (!work_) {
            for (uint32_t bits = c.setupLanes(c, batch_, direct_); bits != 0; bits &= bits - 1)
                DrawNow(c, direct_[std::countr_zero(bits)]);
            batch_.Clear();
            return;
        }
        // Set up into the next slots; each one drawn is moved down over those that are not.
        const std::size_t first = work_->count;
        if (work_->tris.size() < first + kMaxLanes) work_->tris.resize(first + kMaxLanes);
        TriSetup* lanes = &work_->tris[first];
        for (uint32_t bits = c.setupLanes(c, batch_, lanes); bits != 0; bits &= bits - 1) {
            const TriSetup& t = lanes[std::countr_zero(bits)];
            if (t.y1 < row0_ || t.yo > row1_) continue;  // another row's
            TriSetup& slot = work_->tris[work_->count];
            if (&slot != &t) slot = t;
            Place(batchCtx_);
        }
        batch_.Clear();
    }

    void Draw(const Command& d) {
        const DrawCtx& c = ctxs_[d.ctx];
        const uint32_t ctx = d.ctx;
        const TLVertex* v = vertices_ + d.first;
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
            Fill(s[0], c, v[0]);
            Fill(s[1], c, v[1]);
            for (int i = 0; i + 2 < count; ++i) {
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

    void Carry(const Command& command) {
        if (command.kind == Command::kClear)
            Clear(command.first);
        else
            Draw(command);
    }

    void Clear(uint32_t index) {
        Finish();
        const Box& a = clears_[index].area;
        if (!work_) {
            const Box cut{a.x0, std::max(a.y0, row0_), a.x1, std::min(a.y1, row1_)};
            if (cut.y0 <= cut.y1) CarryOutClear(r_, clears_[index], cut);
            return;
        }
        if (a.y1 < row0_ || a.y0 > row1_) return;
        const uint32_t entry = Item(kClearItem | index);
        const int tx0 = a.x0 >> kTileShift, tx1 = a.x1 >> kTileShift;
        if (tx1 - tx0 + 1 > kWideTiles) {
            work_->wide.push_back(entry);
            return;
        }
        for (int tx = tx0; tx <= tx1; ++tx) Bin(tx, entry);
    }

private:
    // The next slot of the row's list; slots are kept from flush to flush and written over.
    TriSetup& Next() {
        if (work_->count == work_->tris.size()) work_->tris.emplace_back();
        return work_->tris[work_->count];
    }

    // The next item of the row's list; its index.
    uint32_t Item(uint32_t item) {
        work_->items.push_back(item);
        return static_cast<uint32_t>(work_->items.size() - 1);
    }

    void Bin(int tx, uint32_t entry) {
        work_->pairs.push_back(static_cast<uint64_t>(tx) << 32 | entry);
    }

    // Draws a triangle set up for drawing at once, cut to the rows drawn.
    void DrawNow(const DrawCtx& c, const TriSetup& t) {
        if (!cut_) {
            c.raster(c, t, Box{t.xo, t.yo, t.x1, t.y1});
            return;
        }
        const Box cut{t.xo, std::max(t.yo, row0_), t.x1, std::min(t.y1, row1_)};
        if (cut.y0 <= cut.y1) c.raster(c, t, cut);
    }

    // Lists the triangle set up in the next slot and bins it into the tiles it touches.
    void Place(uint32_t ctx) {
        TriSetup& t = work_->tris[work_->count];
        t.ctx = ctx;
        const uint32_t entry = Item(work_->count++);
        const int tx0 = t.xo >> kTileShift, tx1 = t.x1 >> kTileShift;
        const int tiles = tx1 - tx0 + 1;
        if (tiles > kWideTiles) {
            work_->wide.push_back(entry);
            return;
        }
        const int ty = row0_ >> kTileShift;
        for (int tx = tx0; tx <= tx1; ++tx)
            if (tiles <= 2 || TouchesTile(t, tx, ty)) Bin(tx, entry);
    }

    // Sets up one triangle by itself and places it.
    void Add(const DrawCtx& c, uint32_t ctx, const PVert& a, const PVert& b, const PVert& d,
             uint32_t flatColor, uint32_t flatSpecular) {
        if (!work_) {
            TriSetup t;
            if (SetupTriangle(c, a, b, d, flatColor, flatSpecular, t)) DrawNow(c, t);
            return;
        }
        TriSetup& t = Next();
        if (!SetupTriangle(c, a, b, d, flatColor, flatSpecular, t)) return;
        if (t.y1 < row0_ || t.yo > row1_) return;  // another row's
        Place(ctx);
    }

    const Recording& r_;
    // The recording's arrays, their addresses taken once: what the binning writes cannot move
    // them, but the compiler cannot know.
    const DrawCtx* const ctxs_ = r_.ctxs.data();
    const TLVertex* const vertices_ = r_.vertices.data();
    const ClearRec* const clears_ = r_.clears.data();
    RowWork* const work_;
    const int row0_, row1_;   // the row's pixel rows
    const bool cut_ = false;  // drawn at once, but not the whole target
    // Triangles of one draw context collected for set-up in lanes.
    LaneBatch batch_;
    uint32_t batchCtx_ = 0;       // the draw context of the batch's triangles
    TriSetup direct_[kMaxLanes];  // their records when drawn at once
};

}  // namespace

void ListRows(Recording& r) {
    r.rowCommands.resize(static_cast<std::size_t>(r.tilesY));
    for (std::vector<uint32_t>& row : r.rowCommands) row.clear();
    // Beyond this, or not finite, a vertex may lie anywhere once the triangle is clipped.
    constexpr float kFar = static_cast<float>(kGuardLimit);
    for (std::size_t i = 0; i < r.commands.size(); ++i) {
        const Command& command = r.commands[i];
        int y0, y1;
        if (command.kind == Command::kClear) {
            y0 = r.clears[command.first].area.y0;
            y1 = r.clears[command.first].area.y1;
        } else {
            const Command& d = command;
            const DrawCtx& c = r.ctxs[d.ctx];
            const TLVertex* v = r.vertices.data() + d.first;
            float lo = v[0].sy, hi = v[0].sy;
            bool near = true;
            for (uint32_t k = 0; k < d.count; ++k) {
                const float y = v[k].sy;
                near &= y >= -kFar && y <= kFar;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            // Snapping moves a vertex by 1/32 pixel at most: whole pixels either side hold it.
            y0 = near ? std::max(c.clipT, static_cast<int>(std::floor(lo))) : c.clipT;
            y1 = near ? std::min(c.clipB - 1, static_cast<int>(std::ceil(hi))) : c.clipB - 1;
        }
        if (y0 > y1) continue;
        for (int row = y0 >> kTileShift; row <= y1 >> kTileShift; ++row)
            r.rowCommands[row].push_back(static_cast<uint32_t>(i));
    }
}

void SetupRow(const Recording& r, int row, RowWork& work) {
    work.count = 0;
    work.items.clear();
    work.pairs.clear();
    work.wide.clear();
    Binner binner(r, &work, row);
    for (uint32_t i : r.rowCommands[row]) binner.Carry(r.commands[i]);
    binner.Finish();
    // Counting sort by tile; entries keep their recorded order within a tile.
    const std::size_t tiles = static_cast<std::size_t>(r.tilesX);
    work.offsets.assign(tiles + 1, 0);
    for (uint64_t p : work.pairs) ++work.offsets[(p >> 32) + 1];
    for (std::size_t t = 0; t < tiles; ++t) work.offsets[t + 1] += work.offsets[t];
    work.fill.assign(work.offsets.begin(), work.offsets.end() - 1);
    work.entries.resize(work.pairs.size());
    for (uint64_t p : work.pairs) work.entries[work.fill[p >> 32]++] = static_cast<uint32_t>(p);
}

void DrawDirect(const Recording& r) {
    Binner binner(r, 0, r.memory.height - 1);
    for (const Command& command : r.commands) binner.Carry(command);
    binner.Finish();
}

void DrawRowDirect(const Recording& r, int row) {
    Binner binner(r, row << kTileShift,
                  std::min((row << kTileShift) + kTileSize, r.memory.height) - 1);
    for (uint32_t i : r.rowCommands[row]) binner.Carry(r.commands[i]);
    binner.Finish();
}

}  // namespace runtime::raster::detail
