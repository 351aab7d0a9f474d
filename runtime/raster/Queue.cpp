// Recording draws and clears, and the flush that carries them out on the worker threads.
#include "raster/Queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "raster/Futex.h"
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
constexpr std::size_t kMaxDraws = kMaxVertices / 3;
constexpr std::size_t kMaxClears = std::size_t{1} << 12;
constexpr std::size_t kMaxContexts = std::size_t{1} << 12;
constexpr int kMaxChunks = 64;

// Draws per chunk at least: fewer make the per-chunk work of the tiles cost more than the
// set-up it spreads.
constexpr uint32_t kChunkDraws = 64;

// What a flush costs, in nanoseconds of one thread: a draw (its set-up and drawing) and a pixel
// of the target (clearing and drawing it), and the work that pays for one more thread.
constexpr int64_t kDrawWork = 100;
constexpr int64_t kPixelWork = 1;
constexpr int64_t kWorkPerThread = 150000;

bool SameMemory(const TargetMemory& m, const Target& t) {
    return m.color == t.color && m.pitch == t.pitch && m.width == t.width && m.height == t.height &&
           m.bitsPerPixel == t.format.bitsPerPixel && m.z == t.z && m.zPitch == t.zPitch;
}

}  // namespace

namespace detail {

// A flush on several threads: every participant sets up chunks while any is left, then, once
// all are set up, draws tiles. Each participant has a band of tiles of its own, the same from
// flush to flush, so that a tile's pixels are in the caches of the core that drew them last;
// when its band is done it helps with the others'.
class FlushJob final : public Job {
public:
    explicit FlushJob(Recording& r) : r_(r), band_(static_cast<std::size_t>(r.threads)) {
        for (int b = 1; b < r.threads; ++b)
            band_[b].next.store(BandEnd(b - 1), std::memory_order_relaxed);
    }

    void Run(int participant) override {
        const int chunks = r_.chunkCount;
        for (int c; (c = nextChunk_.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
            SetupChunk(r_, r_.chunks[c]);
            chunksDone_.Add();
        }
        // Tiles take triangles from every chunk: the wait is for the chunks other threads are
        // still setting up, one each at most.
        chunksDone_.WaitFor(static_cast<uint32_t>(chunks));
        const int bands = r_.threads;
        const int own = participant < bands ? participant : 0;
        for (int i = 0; i < bands; ++i) {
            const int b = (own + i) % bands;
            const int end = BandEnd(b);
            for (int t; (t = band_[b].next.fetch_add(1, std::memory_order_relaxed)) < end;)
                DrawTile(r_, t);
        }
    }

private:
    int BandEnd(int b) const {
        return static_cast<int>(static_cast<int64_t>(r_.tilesX) * r_.tilesY * (b + 1) / r_.threads);
    }

    Recording& r_;
    std::atomic<int> nextChunk_{0};
    Counter chunksDone_;
    // The next tile of each band, each on a cache line of its own.
    struct alignas(64) Band {
        std::atomic<int> next{0};
    };
    std::vector<Band> band_;
};

}  // namespace detail

Queue::Queue(bool threaded) : r_(std::make_unique<Recording>()) {
    Recording& r = *r_;
    r.threaded = threaded;
    r.chunks.resize(kMaxChunks);
    if (threaded) Workers::Get().AddUser();
}

Queue::~Queue() {
    Flush();
    if (r_->threaded) Workers::Get().RemoveUser();
}

bool Queue::Pending() const { return !r_->draws.empty(); }

int Queue::ThreadsUsed() const { return r_->threads; }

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
    // A draw like the last one (the common case) reuses its context, and its target's memory
    // is the pending one.
    bool same = r.lastValid && r.lastPath == path &&
                SameDraw(target, state, r.lastTarget, r.lastState);
    if (!r.draws.empty() &&
        ((!same && !SameMemory(r.memory, target)) || r.vertices.size() + count > kMaxVertices ||
         r.draws.size() >= kMaxDraws || r.ctxs.size() >= kMaxContexts)) {
        Flush();
        same = false;
    }
    if (static_cast<std::size_t>(count) > kMaxVertices) return;
    if (r.draws.empty()) {
        if (!target.color || target.width <= 0 || target.height <= 0) return;
        Begin(target);
    }
    if (!same) {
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

void Queue::Begin(const Target& target) {
    Recording& r = *r_;
    r.memory = {target.color, target.pitch, target.width, target.height, target.format.bitsPerPixel,
                target.z,     target.zPitch};
    r.tilesX = (target.width + kTileSize - 1) >> kTileShift;
    r.tilesY = (target.height + kTileSize - 1) >> kTileShift;
    r.chunkCount = 0;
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
    if (!r.draws.empty() && (!SameMemory(r.memory, target) || r.clears.size() >= kMaxClears ||
                             r.draws.size() >= kMaxDraws))
        Flush();
    if (r.draws.empty()) Begin(target);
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

int Queue::Participants() const {
    const Recording& r = *r_;
    if (!r.threaded) return 1;
    const int tiles = r.tilesX * r.tilesY;
    const Workers& workers = Workers::Get();
    if (workers.CountSet()) return std::min(workers.ThreadCount(), tiles);
    // A thread pays for itself when it has enough to do: waking it, and the binning that
    // sharing the work needs, cost about what kWorkPerThread of drawing does.
    const int64_t work = static_cast<int64_t>(r.draws.size()) * kDrawWork +
                         static_cast<int64_t>(r.memory.width) * r.memory.height * kPixelWork;
    const int64_t paying = std::max<int64_t>(1, work / kWorkPerThread);
    return static_cast<int>(std::min<int64_t>({paying, workers.ThreadCount(), tiles}));
}

void Queue::Flush() {
    Recording& r = *r_;
    if (r.draws.empty()) return;
    r.threads = Participants();
    if (r.threads <= 1) {
        // One thread: nothing to share out, so nothing is binned.
        DrawDirect(r);
        Reset();
        return;
    }
    // A few chunks a thread, so that the set-up spreads over the threads.
    const uint32_t draws = static_cast<uint32_t>(r.draws.size());
    const int pieces = std::clamp<int>(static_cast<int>(draws / kChunkDraws), 1,
                                       std::min(r.threads * 3, kMaxChunks));
    const RecordView view = ViewOf(r);
    for (int i = 0; i < pieces; ++i) {
        Chunk& c = r.chunks[i];
        c.begin = static_cast<uint32_t>(static_cast<uint64_t>(draws) * i / pieces);
        c.end = static_cast<uint32_t>(static_cast<uint64_t>(draws) * (i + 1) / pieces);
        c.view = view;
    }
    r.chunkCount = pieces;
    FlushJob job(r);
    Workers::Get().Run(job, r.threads);
    Reset();
}

void Queue::Reset() {
    Recording& r = *r_;
    r.draws.clear();
    r.vertices.clear();
    r.clears.clear();
    r.ctxs.clear();
    r.lastValid = false;
    r.chunkCount = 0;
}

}  // namespace runtime::raster
