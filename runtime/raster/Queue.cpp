// Recording draws and clears, and the flush that carries them out on the worker threads.
#include "raster/Queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <emmintrin.h>
#include <thread>

#include "raster/Recording.h"
#include "raster/Texels.h"
#include "raster/Workers.h"

namespace runtime::raster {

using namespace detail;

namespace {

// Bounds of one recording: past them the pending commands are flushed first. They keep the
// vertices to 8 MB, and so the triangles and their bins (a few entries each, see
// Recording.h) to a few tens of MB, whatever is drawn.
constexpr std::size_t kMaxVertices = std::size_t{1} << 18;
constexpr std::size_t kMaxClears = std::size_t{1} << 12;

// Draws per chunk at least: fewer make the per-chunk work of the tiles cost more than the
// set-up it spreads.
constexpr std::size_t kMinChunkDraws = 48;

bool SameMemory(const TargetMemory& m, const Target& t) {
    return m.color == t.color && m.pitch == t.pitch && m.width == t.width && m.height == t.height &&
           m.bitsPerPixel == t.format.bitsPerPixel && m.z == t.z && m.zPitch == t.zPitch;
}

class FlushJob final : public Job {
public:
    FlushJob(const Recording& r, Recording& w) : r_(r), w_(w) {}

    void Run() override {
        for (int c; (c = nextChunk_.fetch_add(1, std::memory_order_relaxed)) < r_.chunkCount;) {
            SetupChunk(r_, w_.chunks[c]);
            chunksDone_.fetch_add(1, std::memory_order_release);
        }
        // Tiles take triangles from every chunk. A chunk may be with a thread that the system
        // has set aside for a moment: after a short spin, waiting gives way to it.
        for (int spins = 0; chunksDone_.load(std::memory_order_acquire) < r_.chunkCount; ++spins) {
            if (spins < 256)
                _mm_pause();
            else
                std::this_thread::yield();
        }
        const int tiles = r_.tilesX * r_.tilesY;
        for (int t; (t = nextTile_.fetch_add(1, std::memory_order_relaxed)) < tiles;)
            DrawTile(r_, t);
    }

private:
    const Recording& r_;
    Recording& w_;  // the same, for the chunks each thread fills
    std::atomic<int> nextChunk_{0}, chunksDone_{0}, nextTile_{0};
};

}  // namespace

Queue::Queue(bool threaded) : r_(std::make_unique<Recording>()) {
    r_->threaded = threaded;
    if (threaded) Workers::Get().AddUser();
}

Queue::~Queue() {
    Flush();
    if (r_->threaded) Workers::Get().RemoveUser();
}

bool Queue::Pending() const { return !r_->draws.empty(); }

bool Queue::Uses(const void* memory) const {
    const Recording& r = *r_;
    if (r.draws.empty() || !memory) return false;
    if (memory == r.memory.color || memory == r.memory.z) return true;
    for (const DrawCtx& c : r.ctxs)
        if (c.textured && c.tex.texels == memory) return true;
    return false;
}

void Queue::Draw(const Target& target, const RenderState& state, Primitive primitive,
                 const TLVertex* vertices, int count, Path path) {
    if (!vertices || count < 3) return;
    Recording& r = *r_;
    if (!r.draws.empty() &&
        (!SameMemory(r.memory, target) || r.vertices.size() + count > kMaxVertices))
        Flush();
    if (r.draws.empty()) {
        if (!target.color || target.width <= 0 || target.height <= 0) return;
        if (r.threaded) Workers::Get().Wake();
        r.memory = {
            target.color, target.pitch, target.width, target.height, target.format.bitsPerPixel,
            target.z,     target.zPitch};
    }
    const RenderState last = r.lastState;
    if (!r.lastValid || r.lastPath != path || !SameDraw(target, state, r.lastTarget, last)) {
        DrawCtx c;
        if (!MakeDrawCtx(target, state, c)) return;
        c.raster = SelectRaster(path);
        r.ctxs.push_back(c);
        r.lastValid = true;
        r.lastTarget = target;
        r.lastState = state;
        if (state.texture) {
            r.lastTexture = *state.texture;
            r.lastState.texture = &r.lastTexture;
        }
        r.lastPath = path;
        r.lastCtx = static_cast<uint32_t>(r.ctxs.size() - 1);
    }
    const uint32_t first = static_cast<uint32_t>(r.vertices.size());
    r.vertices.insert(r.vertices.end(), vertices, vertices + count);
    r.draws.push_back(DrawRec{r.lastCtx, first, static_cast<uint32_t>(count), primitive, false});
}

void Queue::Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
                  bool clearZ) {
    const int l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    const int rt = std::min(rect.right, target.width), b = std::min(rect.bottom, target.height);
    if (l >= rt || t >= b || !target.color) return;
    FormatInfo f;
    const bool color = clearColor && DecodeFormat(target.format, f);
    const bool depth = clearZ && target.z;
    if (!color && !depth) return;
    Recording& r = *r_;
    if (!r.draws.empty() && (!SameMemory(r.memory, target) || r.clears.size() >= kMaxClears))
        Flush();
    if (r.draws.empty() && r.threaded) Workers::Get().Wake();
    if (r.draws.empty())
        r.memory = {
            target.color, target.pitch, target.width, target.height, target.format.bitsPerPixel,
            target.z,     target.zPitch};
    ClearRec c;
    c.area = {l, t, rt - 1, b - 1};
    c.raw = color ? ArgbToRaw(f, argb) : 0;
    c.bytes = color ? f.bytes : 0;
    c.depth = DepthFromZ(z);
    c.color = color;
    c.z = depth;
    r.clears.push_back(c);
    r.draws.push_back(
        DrawRec{static_cast<uint32_t>(r.clears.size() - 1), 0, 0, Primitive::TriangleList, true});
}

void Queue::Flush() {
    Recording& r = *r_;
    if (r.draws.empty()) return;
    const TargetMemory& m = r.memory;
    r.tilesX = (m.width + kTileSize - 1) >> kTileShift;
    r.tilesY = (m.height + kTileSize - 1) >> kTileShift;
    const int tiles = r.tilesX * r.tilesY;
    const int threads = r.threaded ? std::min(ThreadCount(), tiles) : 1;

    // Chunks of about equal numbers of vertices, a few per thread so that uneven set-up
    // still spreads.
    const std::size_t draws = r.draws.size();
    const std::size_t chunks = std::clamp<std::size_t>(draws / kMinChunkDraws, 1,
                                                       static_cast<std::size_t>(threads) * 3);
    if (r.chunks.size() < chunks) r.chunks.resize(chunks);
    r.chunkCount = static_cast<int>(chunks);
    const std::size_t perChunk = (r.vertices.size() + r.clears.size()) / chunks + 1;
    std::size_t d = 0;
    for (std::size_t c = 0; c < chunks; ++c) {
        r.chunks[c].begin = static_cast<uint32_t>(d);
        std::size_t weight = 0;
        while (d < draws && (c + 1 == chunks || weight < perChunk)) {
            weight += r.draws[d].clear ? 1 : r.draws[d].count;
            ++d;
        }
        r.chunks[c].end = static_cast<uint32_t>(d);
    }

    FlushJob job(r, r);
    Workers::Get().Run(job, threads);

    r.draws.clear();
    r.vertices.clear();
    r.clears.clear();
    r.ctxs.clear();
    r.lastValid = false;
}

void SetThreadCount(int count) { Workers::Get().SetThreadCount(count); }
int ThreadCount() { return Workers::Get().ThreadCount(); }

}  // namespace runtime::raster
