// Recording draws and clears, and the flush that carries them out on the worker threads.
#include "raster/Queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <emmintrin.h>
#include <new>
#include <thread>
#include <vector>

#include "raster/Recording.h"
#include "raster/Texels.h"
#include "raster/Workers.h"

namespace runtime::raster {

using namespace detail;

namespace {

// Bounds of one recording: past them the pending commands are flushed first. They keep the
// vertices to 8 MB, and so the triangles and their bins (a few entries each, see
// Recording.h) to a few tens of MB, whatever is drawn. The storage is set aside once, so that
// it never moves while workers set up what has been recorded.
constexpr std::size_t kMaxVertices = std::size_t{1} << 18;
constexpr std::size_t kMaxDraws = kMaxVertices / 3;
constexpr std::size_t kMaxClears = std::size_t{1} << 12;
constexpr std::size_t kMaxContexts = std::size_t{1} << 12;
constexpr int kMaxChunks = 64;

// Draws per chunk: fewer make the per-chunk work of the tiles cost more than the set-up it
// spreads. While recording goes on, every this many draws become a chunk the workers set up.
constexpr uint32_t kChunkDraws = 64;

bool SameMemory(const TargetMemory& m, const Target& t) {
    return m.color == t.color && m.pitch == t.pitch && m.width == t.width && m.height == t.height &&
           m.bitsPerPixel == t.format.bitsPerPixel && m.z == t.z && m.zPitch == t.zPitch;
}

// Room for `more` elements at the end of v: false when memory for it cannot be had. Only a queue
// that draws on the calling thread grows its storage; a threaded one set it aside at the start
// and flushes before it would run out.
template <class T>
bool Room(std::vector<T>& v, std::size_t more) noexcept {
    if (v.capacity() - v.size() >= more) return true;
    try {
        v.reserve(std::max(v.size() + more, 2 * v.capacity()));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

namespace detail {

// Sets up the chunks as they are published, then, once the recording is closed and every chunk
// is set up, draws the tiles. Workers that run out of published chunks leave after a while;
// the flush invites them again.
class FlushJob final : public Job {
public:
    explicit FlushJob(Recording& r) : r_(r) {}

    // After the job: whether some chunk could not be set up for want of memory.
    bool Failed() const { return failed_.load(std::memory_order_relaxed); }

    // Called by the recording thread: chunks [0, count) may be set up.
    void Publish(int count) { published_.store(count, std::memory_order_release); }
    // The last chunk is published: count in all.
    void Close(int count) {
        r_.chunkCount = count;
        published_.store(count, std::memory_order_release);
        closed_.store(true, std::memory_order_release);
    }

    // The recording starts with a clear that the workers carry out while recording goes on,
    // in bands of rows: nothing can see the target before the flush, and nothing before the
    // clear is pending.
    void ClearEarly(const ClearRec& clear) {
        early_ = &clear;
        const int rows = clear.area.y1 - clear.area.y0 + 1;
        clearBands_ = (rows + kClearBandRows - 1) / kClearBandRows;
    }

    void Run(int participant) override {
        ClearBands();
        if (!SetUpChunks()) return;
        // Tiles take triangles from every chunk. A chunk may be with a thread that the system
        // has set aside for a moment: after a short spin, waiting gives way to it.
        const int chunks = r_.chunkCount;
        for (int spins = 0; chunksDone_.load(std::memory_order_acquire) < chunks ||
                            clearDone_.load(std::memory_order_acquire) < clearBands_;
             ++spins) {
            if (spins < 256)
                _mm_pause();
            else
                std::this_thread::yield();
        }
        if (failed_.load(std::memory_order_relaxed)) return;
        // Each participant has a band of tiles of its own, the same from frame to frame, so
        // that a tile's pixels are in the caches of the core that drew them last; when its
        // band is done it helps with the others'.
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
    static constexpr int kClearBandRows = 16;

    void ClearBands() {
        for (int b; (b = nextClear_.fetch_add(1, std::memory_order_relaxed)) < clearBands_;) {
            const Box& a = early_->area;
            const Box band{a.x0, a.y0 + b * kClearBandRows, a.x1,
                           std::min(a.y1, a.y0 + (b + 1) * kClearBandRows - 1)};
            ClearNow(r_, *early_, band);
            clearDone_.fetch_add(1, std::memory_order_release);
        }
    }

    // Takes published chunks until the recording is closed and none is left; false when it
    // gave up waiting for more before the close.
    bool SetUpChunks() {
        int idle = 0;
        for (;;) {
            const bool closed = closed_.load(std::memory_order_acquire);
            const int published = published_.load(std::memory_order_acquire);
            int c = nextChunk_.load(std::memory_order_relaxed);
            if (c < published) {
                if (!nextChunk_.compare_exchange_weak(c, c + 1, std::memory_order_relaxed))
                    continue;
                try {
                    SetupChunk(r_, r_.chunks[c]);
                } catch (const std::bad_alloc&) {
                    // The chunk's bins could not grow: no tile is drawn from this recording,
                    // and the flushing thread draws it whole instead.
                    failed_.store(true, std::memory_order_relaxed);
                }
                chunksDone_.fetch_add(1, std::memory_order_release);
                idle = 0;
                continue;
            }
            if (closed) return true;
            if (++idle > 4096) return false;  // the caller records slowly: it calls us back
            if (idle < 256)
                _mm_pause();
            else
                std::this_thread::yield();
        }
    }

    int BandEnd(int b) const {
        return static_cast<int>(static_cast<int64_t>(r_.tilesX) * r_.tilesY * (b + 1) / r_.threads);
    }

    Recording& r_;
    const ClearRec* early_ = nullptr;
    int clearBands_ = 0;
    std::atomic<int> nextClear_{0}, clearDone_{0};
    std::atomic<int> published_{0}, nextChunk_{0}, chunksDone_{0};
    std::atomic<bool> closed_{false};
    std::atomic<bool> failed_{false};
    // The next tile of each band, each on a cache line of its own.
    struct alignas(64) Band {
        std::atomic<int> next{0};
    };
    std::vector<Band> band_;

public:
    // Bands are set once the participants are known: before the job starts. False when memory
    // for them cannot be had.
    bool Bands() noexcept {
        try {
            band_ = std::vector<Band>(static_cast<std::size_t>(r_.threads));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int b = 1; b < r_.threads; ++b)
            band_[b].next.store(BandEnd(b - 1), std::memory_order_relaxed);
        return true;
    }

    // A job with its bands, or none when memory for it cannot be had.
    static std::unique_ptr<FlushJob> Make(Recording& r) noexcept {
        std::unique_ptr<FlushJob> job(new (std::nothrow) FlushJob(r));
        if (job && !job->Bands()) job.reset();
        return job;
    }
};

}  // namespace detail

Queue::Queue(bool threaded) : r_(std::make_unique<Recording>()) {
    Recording& r = *r_;
    r.threaded = threaded;
    r.chunks.resize(kMaxChunks);
    if (!threaded) return;
    // Workers set up chunks while recording goes on, so the storage must never move. This is
    // address space only: pages are taken as the scene fills them.
    r.vertices.reserve(kMaxVertices);
    r.draws.reserve(kMaxDraws);
    r.clears.reserve(kMaxClears);
    r.ctxs.reserve(kMaxContexts);
    // Last: a queue that could not be made (no memory for its storage) keeps no workers.
    Workers::Get().AddUser();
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

bool Queue::Draw(const Target& target, const RenderState& state, Primitive primitive,
                 const TLVertex* vertices, int count, Path path) {
    if (!vertices || count < 3) return true;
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
    if (static_cast<std::size_t>(count) > kMaxVertices) return true;
    if (r.draws.empty()) {
        if (!target.color || target.width <= 0 || target.height <= 0) return true;
        Begin(target);
    }
    if (!r.threaded && (!Room(r.vertices, static_cast<std::size_t>(count)) || !Room(r.draws, 1) ||
                        !Room(r.ctxs, 1)))
        return false;
    if (!same) {
        DrawCtx c;
        if (!MakeDrawCtx(target, state, c)) return true;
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
    Recorded();
    return true;
}

void Queue::Begin(const Target& target) {
    Recording& r = *r_;
    r.memory = {target.color, target.pitch, target.width, target.height, target.format.bitsPerPixel,
                target.z,     target.zPitch};
    r.tilesX = (target.width + kTileSize - 1) >> kTileShift;
    r.tilesY = (target.height + kTileSize - 1) >> kTileShift;
    r.chunkCount = 0;
    r.chunkBegin = 0;
    r.threads = r.threaded ? std::min(ThreadCount(), r.tilesX * r.tilesY) : 1;
    // The workers get up now, to be awake for the first chunk.
    if (r.threads > 1) Workers::Get().Wake();
}

void Queue::Recorded() {
    Recording& r = *r_;
    const uint32_t end = static_cast<uint32_t>(r.draws.size());
    if (r.threads <= 1 || end - r.chunkBegin < kChunkDraws || r.chunkCount >= kMaxChunks - 1)
        return;
    // A chunk for the workers to set up while recording goes on.
    Chunk& c = r.chunks[r.chunkCount];
    c.begin = r.chunkBegin;
    c.end = end;
    c.view = ViewOf(r);
    r.chunkBegin = end;
    ++r.chunkCount;
    if (!job_) {
        std::unique_ptr<FlushJob> job = FlushJob::Make(r);
        if (!job) return;  // the flush sets the chunks up instead
        job->Publish(r.chunkCount);
        // Another queue's work may have the workers; then this one's waits for its flush.
        if (Workers::Get().Start(*job, r.threads - 1)) job_ = std::move(job);
        return;
    }
    job_->Publish(r.chunkCount);
}

bool Queue::Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
                  bool clearZ) {
    const int l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    const int rt = std::min(rect.right, target.width), b = std::min(rect.bottom, target.height);
    if (l >= rt || t >= b || !target.color) return true;
    FormatInfo f;
    const bool color = clearColor && DecodeFormat(target.format, f);
    const bool depth = clearZ && target.z;
    if (!color && !depth) return true;
    Recording& r = *r_;
    if (!r.draws.empty() && (!SameMemory(r.memory, target) || r.clears.size() >= kMaxClears ||
                             r.draws.size() >= kMaxDraws))
        Flush();
    if (r.draws.empty()) Begin(target);
    if (!r.threaded && (!Room(r.clears, 1) || !Room(r.draws, 1))) return false;
    ClearRec c;
    c.area = {l, t, rt - 1, b - 1};
    c.raw = color ? ArgbToRaw(f, argb) : 0;
    c.bytes = color ? f.bytes : 0;
    c.depth = DepthFromZ(z);
    c.color = color;
    c.z = depth;
    const bool first = r.draws.empty();
    r.clears.push_back(c);
    r.draws.push_back(
        DrawRec{static_cast<uint32_t>(r.clears.size() - 1), 0, 0, Primitive::TriangleList, true});
    if (first && r.threads > 1 && !job_) {
        // A frame's first clear: the workers carry it out while the frame is recorded.
        if (std::unique_ptr<FlushJob> job = FlushJob::Make(r)) {
            job->ClearEarly(r.clears.back());
            r.clears.back().early = true;
            if (Workers::Get().Start(*job, r.threads - 1))
                job_ = std::move(job);
            else
                r.clears.back().early = false;
        }
    }
    Recorded();
    return true;
}

void Queue::Flush() {
    Recording& r = *r_;
    if (r.draws.empty()) return;
    if (r.threads <= 1 && !job_) {
        // One thread: nothing to share out, so nothing is binned.
        DrawDirect(r);
        Reset();
        return;
    }
    // What is left becomes the last chunk: a few while nothing was set up ahead, so that the
    // set-up still spreads over the threads.
    const uint32_t draws = static_cast<uint32_t>(r.draws.size());
    const uint32_t left = draws - r.chunkBegin;
    int pieces = 1;
    if (!job_ && r.threads > 1)
        pieces = std::clamp<int>(static_cast<int>(left / kChunkDraws), 1, r.threads * 3);
    pieces = std::min(pieces, kMaxChunks - r.chunkCount);
    for (int i = 0; i < pieces; ++i) {
        Chunk& c = r.chunks[r.chunkCount++];
        c.begin = r.chunkBegin;
        c.end = i + 1 == pieces ? draws : r.chunkBegin + left / pieces;
        c.view = ViewOf(r);
        r.chunkBegin = c.end;
    }
    bool failed = true;
    if (job_) {
        job_->Close(r.chunkCount);
        Workers::Get().Join(*job_);
        failed = job_->Failed();
        job_.reset();
    } else if (FlushJob job(r); job.Bands()) {
        job.Close(r.chunkCount);
        Workers::Get().Run(job, r.threads);
        failed = job.Failed();
    }
    // Memory the set-up or the binning could not get: no tile has been drawn, and the calling
    // thread draws the recording whole, each triangle as it came, which needs none and gives
    // the same pixels.
    if (failed) DrawDirect(r);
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
    r.chunkBegin = 0;
}

void SetThreadCount(int count) { Workers::Get().SetThreadCount(count); }
int ThreadCount() { return Workers::Get().ThreadCount(); }

}  // namespace runtime::raster
