// What a queue holds between flushes: the recorded draws and clears, and what a flush on
// several threads keeps for each row of tiles and each thread.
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

// What was recorded, in the order it came: draws and clears, each a record of its own kind.
struct Command {
    enum Kind : uint8_t { kDraw, kClear };
    Kind kind;
    uint32_t index;  // in Recording::draws or Recording::clears
};

struct DrawRec {
    uint32_t ctx;    // its draw context in Recording::ctxs
    uint32_t first;  // its vertices in Recording::vertices
    uint32_t count;
    Primitive primitive;
};

struct ClearRec {
    Box area;
    uint32_t raw;  // the colour as the target stores it
    int bytes;
    uint16_t depth;
    bool color, z;
};

struct Recording;

// A row of tiles as the thread that carries it out sees it: the triangles and clears that touch
// the row, set up by that thread and binned into the row's tiles. Each participant of a flush
// has one of its own (on cache lines of its own), reused from row to row and flush to flush,
// so that nothing one thread writes is read by another: set-up done on one core and read on
// another costs more than doing it again where it is used.
struct alignas(64) RowWork {
    std::vector<TriSetup> tris;  // the row's triangles, set up
    uint32_t count = 0;          // of tris in use
    // What the row carries out, in recorded order: a triangle (its index in tris) or, with
    // kClearItem, a clear (its index in Recording::clears). The bins list these items.
    std::vector<uint32_t> items;
    std::vector<uint64_t> pairs;  // tile in the row << 32 | item, as binned
    std::vector<uint32_t> offsets, fill;
    std::vector<uint32_t> entries;  // per tile, from offsets[tile] to offsets[tile + 1]
    // Those over more than kWideTiles tiles of the row, listed once for every tile to consider:
    // the bins stay at a few entries per triangle whatever is drawn.
    std::vector<uint32_t> wide;

    // The tile being drawn: its colour and depth, kept here (in the first-level cache) from the
    // first thing drawn to the last and written to the target once; and the recording's draw
    // contexts as copies that draw into them.
    alignas(64) uint8_t color[kTileSize * kTileSize * 4];
    alignas(64) uint16_t z[kTileSize * kTileSize];
    std::vector<DrawCtx> ctxs;
    uint64_t ctxsOf = 0;  // the flush the copies were taken for (Recording::flushes)
};

constexpr uint32_t kClearItem = 0x80000000u;
constexpr int kWideTiles = 16;

// A queue records into one while the workers carry out the other: each on cache lines of its own.
struct alignas(64) Recording {
    bool threaded = true;
    TargetMemory memory;
    std::vector<Command> commands;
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

    int threads = 1;       // that this recording is carried out on
    uint64_t flushes = 0;  // carried out on several threads so far
    int tilesX = 0, tilesY = 0;
    // For a flush on several threads: the commands that may touch each row of tiles, in
    // recorded order, and each participant's storage. Kept from flush to flush, so a scene's
    // storage grows once.
    std::vector<std::vector<uint32_t>> rowCommands;
    std::vector<RowWork> work;
};

}  // namespace runtime::raster::detail
