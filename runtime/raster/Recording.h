// What a queue holds between flushes, and the two steps of a flush: set-up and binning of a
// chunk of the recorded draws, and the drawing of one tile.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Tiles of 64 x 64 pixels: colour and depth of one (24 KB at 32 bits) stay in the first-level
// cache while its triangles are drawn.
constexpr int kTileShift = 6;
constexpr int kTileSize = 1 << kTileShift;

// The memory every pending command draws into.
struct TargetMemory {
    uint8_t* color = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    int bitsPerPixel = 0;
    uint16_t* z = nullptr;
    int zPitch = 0;
};

struct DrawRec {
    uint32_t index;  // the draw context, or the clear for a clear
    uint32_t first;  // its vertices in Recording::vertices
    uint32_t count;
    Primitive primitive;
    bool clear;
};

struct ClearRec {
    Box area;
    uint32_t raw;  // the colour as the target stores it
    int bytes;
    uint16_t depth;
    bool color, z;
};

// What a chunk's set-up reads of the recording: its arrays' addresses, taken once.
struct RecordView {
    const struct DrawRec* draws = nullptr;
    const TLVertex* vertices = nullptr;
    const DrawCtx* ctxs = nullptr;
    const struct ClearRec* clears = nullptr;
    int tilesX = 0, tilesY = 0;
};

// A run of consecutive draws, set up and binned by one thread. Its bins list, tile by tile,
// the triangles and clears that touch the tile, in recorded order; those that touch many tiles
// are listed once, in `wide`, for every tile to consider, which bounds the bins at a few
// entries per triangle whatever is drawn. Chunks are set up on different threads at once, so
// each has cache lines of its own.
struct alignas(64) Chunk {
    uint32_t begin = 0, end = 0;  // draws
    RecordView view;
    std::vector<TriSetup> tris;   // triangles and clears (ctx kClearCtx), in recorded order
    uint32_t count = 0;           // of tris in use
    std::vector<uint64_t> pairs;  // tile << 32 | index in tris, as binned
    std::vector<uint32_t> offsets, fill;
    std::vector<uint32_t> entries;  // per tile, from offsets[tile] to offsets[tile + 1]
    std::vector<uint32_t> wide;
};

// A clear among the triangles: its ClearRec's index in xo, its area in the box.
constexpr uint32_t kClearCtx = 0xFFFFFFFFu;
// Triangles and clears over more tiles than this go to the wide list.
constexpr int kWideTiles = 16;

struct Recording {
    bool threaded = true;
    TargetMemory memory;
    std::vector<DrawCtx> ctxs;
    std::vector<TLVertex> vertices;
    std::vector<DrawRec> draws;
    std::vector<ClearRec> clears;

    // The last draw's target and state, whose context the next draw reuses when they match.
    bool lastValid = false;
    Target lastTarget;
    RenderState lastState;
    Texture lastTexture;
    Path lastPath = Path::Scalar;
    uint32_t lastCtx = 0;

    // Reused from flush to flush, so a scene's storage grows once.
    std::vector<Chunk> chunks;
    int chunkCount = 0;
    int threads = 1;  // that this recording is carried out on
    int tilesX = 0, tilesY = 0;
};

// The recording's arrays as they are now (their storage does not move while a flush is out).
RecordView ViewOf(const Recording& r);

// Sets up the chunk's triangles and bins them with its clears.
void SetupChunk(const Recording& r, Chunk& chunk);

// Whether some pixel centre of tile (tx, ty) may lie inside the triangle.
bool TouchesTile(const TriSetup& t, int tx, int ty);

// Carries out, in order, everything binned into one tile.
void DrawTile(const Recording& r, int tile);

// Carries out the whole recording on the calling thread, each triangle and clear whole and in
// recorded order, with no binning: what one thread does.
void DrawDirect(const Recording& r);

// Carries out the part `area` of a clear.
void CarryOutClear(const Recording& r, const ClearRec& clear, const Box& area);

}  // namespace runtime::raster::detail
