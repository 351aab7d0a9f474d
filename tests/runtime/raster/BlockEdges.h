// Triangles on the vector loops' block grid (blocks of 4 and 8 pixels, tiles of 64): vertices at
// block corners and 1/16 pixel or a pixel beside them, so that edges pass exactly through the
// pixel centres at block corners (where the fill rule's tie-break decides) or just miss them;
// quads covering exactly one block or a few; slivers; right triangles whose long edge runs
// diagonally through block corners; and ones reaching over several tiles.
#pragma once

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "raster/Raster.h"

namespace rastertest {

class BlockEdgeFans {
public:
    explicit BlockEdgeFans(uint32_t seed) : rng_(seed) {}

    // A new fan's vertex positions (sx, sy, the rest zero) on a width x height target or
    // within a block or so of it.
    void Place(std::vector<runtime::raster::TLVertex>& fan, int width, int height) {
        fan.clear();
        const int grid = Int(0, 1) ? 8 : 4;
        const float x = static_cast<float>(grid * Int(-1, width / grid + 1)),
                    y = static_cast<float>(grid * Int(-1, height / grid + 1));
        const float size = static_cast<float>(grid * (Int(0, 1) ? Int(1, 3) : Int(6, 24)));
        switch (Int(0, 3)) {
        case 0: {
            // A quad over whole blocks: its pixel centres from x to x + size - 1 exactly, or
            // with its sides on the centres, or 1/16 beside them.
            const float o = Pick({-0.5f, 0.0f, -0.5f + kSub, -0.5f - kSub, kSub, -kSub});
            const float w = size, h = Int(0, 1) ? size : static_cast<float>(grid);
            Add(fan, x + o, y + o);
            Add(fan, x + w + o, y + o);
            Add(fan, x + w + o, y + h + o);
            Add(fan, x + o, y + h + o);
            break;
        }
        case 1:
            // Vertices at block corners of the grid, or just beside them.
            for (int i = 0; i < 3; ++i)
                Add(fan, x + grid * Int(0, 3) + Offset(), y + grid * Int(0, 3) + Offset());
            break;
        case 2: {
            // A sliver along a block edge or across blocks: two vertices far apart, the third
            // within a pixel or less of the line between them.
            const float dx = size * (Int(0, 1) ? 1 : -1), dy = Int(0, 1) ? 0 : size;
            Add(fan, x + Offset(), y + Offset());
            Add(fan, x + dx + Offset(), y + dy + Offset());
            Add(fan, x + dx / 2 + Int(-16, 16) * kSub, y + dy / 2 + Int(-16, 16) * kSub);
            break;
        }
        default: {
            // A right triangle whose long edge runs through block corners (slope 1 or 2).
            const float s = Int(0, 1) ? 1.0f : 2.0f, o = Offset();
            Add(fan, x + o, y + o);
            Add(fan, x + size + o, y + o);
            Add(fan, Int(0, 1) ? x + size + o : x + o, y + size * s + o);
            break;
        }
        }
        if (Int(0, 1))  // either winding, for the culling modes
            std::swap(fan[0], fan[1]);
    }

private:
    static constexpr float kSub = 1.0f / 16;

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Pick(std::initializer_list<float> values) {
        return values.begin()[Int(0, static_cast<int>(values.size()) - 1)];
    }
    // Mostly on the corner, else 1/16 or a pixel beside it, or on a pixel's edge.
    float Offset() { return Int(0, 2) ? 0.0f : Pick({kSub, -kSub, 1.0f, -1.0f, 0.5f, -0.5f}); }
    static void Add(std::vector<runtime::raster::TLVertex>& fan, float x, float y) {
        runtime::raster::TLVertex v{};
        v.sx = x;
        v.sy = y;
        fan.push_back(v);
    }

    std::mt19937 rng_;
};

}  // namespace rastertest
