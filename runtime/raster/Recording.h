// What a queue holds between flushes: the recorded draws and clears, and what a flush on
// several threads keeps for each row of tiles and each thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <new>
#include <type_traits>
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

// What was recorded, in the order it came: draws, and clears (whose areas and values are records
// of their own). One record of 16 bytes a draw: recording it is one store of a few words.
struct Command {
    enum Kind : uint8_t { kDraw, kClear };
    Kind kind;
    Primitive primitive;  // a draw's
    uint32_t ctx;         // a draw's context in Recording::ctxs
    uint32_t first;       // a draw's first vertex in Recording::vertices; a clear's index in clears
    uint32_t count;       // a draw's vertices
};
static_assert(sizeof(Command) == 16);

// An array of plain records whose room is set aside ahead (a threaded queue's whole bound, at
// once) or grown between draws: appending to it checks the room and copies, nothing else.
// Unused room is address space only: pages are taken as records fill them.
template <class T>
class Records {
public:
    static_assert(std::is_trivially_copyable_v<T>);
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t room() const { return capacity_ - size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }

    // Room for `more` records past the last, the room at least doubled when it grows; never
    // past `most` in all. False (nothing changed) when that is more than `most` or memory for it
    // cannot be had.
    bool Reserve(std::size_t more, std::size_t most) noexcept {
        if (room() >= more) return true;
        if (more > most - size_) return false;
        const std::size_t capacity = std::min(most, std::max(size_ + more, 2 * capacity_));
        std::unique_ptr<T[]> grown(new (std::nothrow) T[capacity]);
        if (!grown) return false;
        if (size_) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(grown);
        capacity_ = capacity;
        return true;
    }
    // The next n records, to be written: room() >= n.
    T* Append(std::size_t n) {
        T* next = data_.get() + size_;
        size_ += n;
        return next;
    }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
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

// Which bytes of a Target hold its members (0xFF) and which are padding (0), whose values two
// equal targets need not share. A member added to Target is added here (the size check below
// makes whoever changes Target come here).
static_assert(sizeof(Target) == 96 && sizeof(PixelFormat) == 40 && sizeof(Texture) == 24);
struct TargetBytes {
    alignas(16) uint8_t mask[sizeof(Target)] = {};
    constexpr TargetBytes() {
        Mark(offsetof(Target, color), sizeof(Target::color));
        Mark(offsetof(Target, pitch), sizeof(Target::pitch));
        Mark(offsetof(Target, width), sizeof(Target::width));
        Mark(offsetof(Target, height), sizeof(Target::height));
        constexpr std::size_t f = offsetof(Target, format);
        Mark(f + offsetof(PixelFormat, bitsPerPixel), sizeof(PixelFormat::bitsPerPixel));
        Mark(f + offsetof(PixelFormat, rMask), sizeof(PixelFormat::rMask));
        Mark(f + offsetof(PixelFormat, gMask), sizeof(PixelFormat::gMask));
        Mark(f + offsetof(PixelFormat, bMask), sizeof(PixelFormat::bMask));
        Mark(f + offsetof(PixelFormat, aMask), sizeof(PixelFormat::aMask));
        Mark(f + offsetof(PixelFormat, palette), sizeof(PixelFormat::palette));
        Mark(f + offsetof(PixelFormat, inverse), sizeof(PixelFormat::inverse));
        Mark(offsetof(Target, z), sizeof(Target::z));
        Mark(offsetof(Target, zPitch), sizeof(Target::zPitch));
        Mark(offsetof(Target, clipLeft), sizeof(Target::clipLeft));
        Mark(offsetof(Target, clipTop), sizeof(Target::clipTop));
        Mark(offsetof(Target, clipRight), sizeof(Target::clipRight));
        Mark(offsetof(Target, clipBottom), sizeof(Target::clipBottom));
    }
    constexpr void Mark(std::size_t offset, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) mask[offset + i] = 0xFF;
    }
};
inline constexpr TargetBytes kTargetBytes;

// The one-byte states come first in RenderState (Raster.h), the texture after them.
inline constexpr std::size_t kStateBytes = offsetof(RenderState, specular) + 1;
static_assert(kStateBytes == 14 && offsetof(RenderState, texture) >= 16);

// The differing bits of 16 bytes of a and b, where mask is set.
inline __m128i Differing(const void* a, const void* b, const void* mask) {
    const __m128i x = _mm_xor_si128(_mm_loadu_si128(static_cast<const __m128i*>(a)),
                                    _mm_loadu_si128(static_cast<const __m128i*>(b)));
    return _mm_and_si128(x, _mm_load_si128(static_cast<const __m128i*>(mask)));
}

// Whether two draws decode to the same context: the same target (memory, format, tables, clip),
// the same states, and textures described alike (the same texels, size and alpha). A queue asks
// this at every draw, so it compares 16 bytes at a time and without a branch: the target's member
// bytes and the one-byte states (comparing the target member by member cost 2.7 ns a draw more,
// Record/640x480 at 17.4 against 14.8 ns).
inline bool SameDraw(const Target& a, const RenderState& sa, const Target& b,
                     const RenderState& sb) {
    alignas(16) static constexpr uint8_t kStates[16] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    static_assert(kStateBytes == 14);
    const auto* pa = reinterpret_cast<const uint8_t*>(&a);
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    __m128i d = Differing(&sa, &sb, kStates);
    for (std::size_t i = 0; i < sizeof(Target); i += 16)
        d = _mm_or_si128(d, Differing(pa + i, pb + i, kTargetBytes.mask + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF) return false;
    // The texture by what it describes.
    const Texture* ta = sa.texture;
    const Texture* tb = sb.texture;
    return ta && tb ? *ta == *tb : ta == tb;
}

// A queue records into one while the workers carry out the other: each on cache lines of its own.
struct alignas(64) Recording {
    bool threaded = true;
    TargetMemory memory;
    Records<Command> commands;
    std::vector<DrawCtx> ctxs;
    Records<TLVertex> vertices;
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
