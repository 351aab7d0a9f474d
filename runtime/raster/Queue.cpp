// Recording draws and clears, and their submission to the worker threads.
#include "raster/Queue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <emmintrin.h>
#include <new>
#include <vector>

#include "raster/Binning.h"
#include "raster/Kernels.h"
#include "raster/Recording.h"
#include "raster/SetupLanes.h"
#include "raster/Texels.h"
#include "raster/Tiles.h"
#include "raster/Workers.h"

namespace runtime::raster {

using namespace detail;

namespace {

// Bounds of one recording: past them the pending commands are flushed first. They keep the
// vertices to 8 MB, and so the triangles and their bins (a few entries each, see
// Recording.h) to a few tens of MB, whatever is drawn.
constexpr std::size_t kMaxVertices = std::size_t{1} << 18;
constexpr std::size_t kMaxClears = std::size_t{1} << 12;
constexpr std::size_t kMaxCommands = kMaxVertices / 3 + kMaxClears;
constexpr std::size_t kMaxContexts = std::size_t{1} << 12;

// Sharing a frame among threads costs processor time of its own: each thread sets up again what
// crosses into its rows, bins it and copies its tiles in and out. It pays where the frame is
// large, whose tiles then stay in the caches instead of the whole target passing through memory
// again and again. Measured on the viewer's frame, one thread more per this many pixels keeps
// the processor time of all threads within about a quarter of one thread's. A smaller frame is
// drawn at once by the caller: handed whole to one worker while the caller records the next,
// it was drawn more slowly there than the caller draws it, and came out later.
constexpr int64_t kPixelsPerThread = 1300000;

std::atomic<bool> gHeld{false};  // Queue::HoldSubmissions

bool SameMemory(const TargetMemory& m, const Target& t) {
    return m.color == t.color && m.pitch == t.pitch && m.width == t.width && m.height == t.height &&
           m.bitsPerPixel == t.format.bitsPerPixel && m.z == t.z && m.zPitch == t.zPitch;
}

// Room for `more` elements at the end of v: false when memory for it cannot be had. Only a queue
// that draws on the calling thread grows its storage; a threaded one set it aside at the start
// and submits before it would run out.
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

// A threaded queue's recordings are recorded while the other is carried out and must not fail
// to grow midway: their storage is set aside at once. This is address space only: pages are
// taken as the scene fills them.
void SetAside(Recording& r) {
    if (!r.vertices.Reserve(kMaxVertices, kMaxVertices) ||
        !r.commands.Reserve(kMaxCommands, kMaxCommands))
        throw std::bad_alloc();
    r.clears.reserve(kMaxClears);
    r.ctxs.reserve(kMaxContexts);
}

// Asks for the cache line at p to be brought in for writing, ahead of the stores that will fill
// it. The lines a recording writes were last read by the workers drawing the frame before, on
// other cores: a store into such a line waits for it to be taken back from them, and stores
// waiting one after another held recording to a third of its speed at every thread count.
// Fetched ahead, they arrive while the draws before are recorded. The instruction is a no-op on
// processors without it, and fetching never faults.
inline void FetchForWriting(const void* p) {
#if defined(__x86_64__)
    asm volatile("prefetchw %0" ::"m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

// How far ahead of the next record the lines are fetched: a few draws.
constexpr std::size_t kVertexLead = 1024;
constexpr std::size_t kCommandLead = 256;

// Appends a draw with context ctx; the room for it was checked.
inline void Append(Recording& r, uint32_t ctx, Primitive primitive, const TLVertex* vertices,
                   int count) {
    const uint32_t first = static_cast<uint32_t>(r.vertices.size());
    TLVertex* to = r.vertices.Append(static_cast<std::size_t>(count));
    // Copied 16 bytes at a time in place of a call to memcpy, as small as draws mostly are.
    const auto* from = reinterpret_cast<const __m128i*>(vertices);
    auto* into = reinterpret_cast<__m128i*>(to);
    for (int i = 0; i < 2 * count; i += 2) {
        const __m128i lo = _mm_loadu_si128(from + i), hi = _mm_loadu_si128(from + i + 1);
        _mm_storeu_si128(into + i, lo);
        _mm_storeu_si128(into + i + 1, hi);
    }
    Command* c = r.commands.Append(1);
    *c = Command{Command::kDraw, primitive, ctx, first, static_cast<uint32_t>(count)};
    const char* ahead = reinterpret_cast<const char*>(to) + kVertexLead;
    for (int i = 0; i < count; i += 2) FetchForWriting(ahead + 32 * i);
    FetchForWriting(reinterpret_cast<const char*>(c) + kCommandLead);
}

}  // namespace

namespace detail {

// A submitted recording, carried out by the workers while the caller goes on (and by the caller
// too once it waits), row of tiles by row: the participant that takes a row sets up what
// touches it and draws its tiles. Each worker has a band of rows of its own, the same from
// frame to frame, so that a tile's pixels are in the caches of the core that drew them last;
// when its band is done it helps with the others'. The caller, which comes last, helps.
class FrameJob final : public Job {
public:
    explicit FrameJob(Recording& r)
        : r_(r), band_(static_cast<std::size_t>(r.threads)),
          rows_(std::make_unique<std::atomic<uint8_t>[]>(static_cast<std::size_t>(r.tilesY))) {
        for (int b = 1; b < r.threads; ++b)
            band_[b].next.store(BandEnd(b - 1), std::memory_order_relaxed);
    }

    void Run(int participant) override {
        const int bands = r_.threads;
        RowWork& work = r_.work[participant];
        const int own = participant > 0 ? (participant - 1) % bands : 0;
        for (int i = 0; i < bands; ++i) {
            const int b = (own + i) % bands;
            const int end = BandEnd(b);
            for (int row; (row = band_[b].next.fetch_add(1, std::memory_order_relaxed)) < end;) {
                try {
                    SetupRow(r_, row, work);
                    PrepareContexts(r_, work);
                } catch (const std::bad_alloc&) {
                    // No memory for the row's bins: it is drawn without them, each triangle
                    // and clear cut to the row, in order (the same pixels).
                    DrawRowDirect(r_, row);
                    RowDrawn(row);
                    continue;
                }
                // With a present waiting, each tile goes to it from the tile's copy, while in
                // the cache.
                const PresentCopy* present = present_.load(std::memory_order_seq_cst);
                uint8_t pending = kPending;
                if (!present || !rows_[row].compare_exchange_strong(pending, kCopying))
                    present = nullptr;
                for (int tx = 0; tx < r_.tilesX; ++tx)
                    DrawTile(r_, work, row, tx, present, &depthDead_);
                if (present)
                    rows_[row].store(kCopied, std::memory_order_release);
                else
                    RowDrawn(row);
            }
        }
    }

    // The caller: the next frame clears all of the depth this one leaves before anything reads it.
    void DepthOverwritten() { depthDead_.store(true, std::memory_order_release); }

    // The caller: the frame's picture is to be copied out (a present). Rows already drawn are
    // copied here and now; the others by the threads that draw them.
    void Present(const PresentCopy& copy) {
        copy_ = copy;
        present_.store(&copy_, std::memory_order_seq_cst);
        for (int row = 0; row < r_.tilesY; ++row) CopyIfDrawn(row);
    }

private:
    // A row's way to the present: drawn, then copied from the target, or copied as its tiles
    // are drawn. Whoever moves it from drawn (or pending) to copying does the copy.
    enum : uint8_t { kPending, kDrawn, kCopying, kCopied };

    void RowDrawn(int row) {
        rows_[row].store(kDrawn, std::memory_order_seq_cst);
        if (present_.load(std::memory_order_seq_cst)) CopyIfDrawn(row);
    }

    void CopyIfDrawn(int row) {
        uint8_t drawn = kDrawn;
        if (!rows_[row].compare_exchange_strong(drawn, kCopying, std::memory_order_seq_cst)) return;
        CopyRow(r_, copy_, row);
        rows_[row].store(kCopied, std::memory_order_release);
    }

    int BandEnd(int b) const { return r_.tilesY * (b + 1) / r_.threads; }

    Recording& r_;
    // The next row of each band, each on a cache line of its own.
    struct alignas(64) Band {
        std::atomic<int> next{0};
    };
    std::vector<Band> band_;
    std::unique_ptr<std::atomic<uint8_t>[]> rows_;
    PresentCopy copy_{};
    std::atomic<const PresentCopy*> present_{nullptr};
    std::atomic<bool> depthDead_{false};
};

}  // namespace detail

Queue::Queue(bool threaded)
    : r_(std::make_unique<Recording>()), flight_(std::make_unique<Recording>()) {
    r_->threaded = flight_->threaded = threaded;
    if (!threaded) return;
    SetAside(*r_);
    SetAside(*flight_);
    // Last: a queue that could not be made (no memory for its storage) keeps no workers.
    Workers::Get().AddUser();
}

Queue::~Queue() {
    Flush();
    if (r_->threaded) Workers::Get().RemoveUser();
}

bool Queue::Pending() const { return !r_->commands.empty() || job_; }

bool Queue::InFlight() const { return job_ != nullptr; }

int Queue::ThreadsUsed() const { return threadsUsed_; }

namespace {

// Whether a recording reads or writes the memory that starts at this address.
bool RecordingUses(const Recording& r, const void* memory) {
    if (r.commands.empty() || !memory) return false;
    if (memory == r.memory.color || memory == r.memory.z) return true;
    for (const DrawCtx& c : r.ctxs)
        if (c.textured && c.tex.texels == memory) return true;
    return false;
}

}  // namespace

bool Queue::Uses(const void* memory) const {
    return RecordingUses(*r_, memory) || (job_ && RecordingUses(*flight_, memory));
}

bool Queue::Draw(const Target& target, const RenderState& state, Primitive primitive,
                 const TLVertex* vertices, int count, Path path) {
    Recording& r = *r_;
    // A draw like the last one (the common case) takes its context, and its target's memory is
    // the recorded one: it costs this check, the copy of its vertices and its record.
    if (r.lastValid && r.lastPath == path && vertices && count >= 3 &&
        r.vertices.room() >= static_cast<std::size_t>(count) && r.commands.room() != 0 &&
        SameDraw(target, state, r.lastTarget, r.lastState)) {
        Append(r, r.lastCtx, primitive, vertices, count);
        return true;
    }
    return DrawOther(target, state, primitive, vertices, count, path);
}

bool Queue::DrawOther(const Target& target, const RenderState& state, Primitive primitive,
                      const TLVertex* vertices, int count, Path path) {
    if (!vertices || count < 3) return true;
    bool same = r_->lastValid && r_->lastPath == path &&
                SameDraw(target, state, r_->lastTarget, r_->lastState);
    if (!r_->commands.empty() &&
        ((!same && !SameMemory(r_->memory, target)) || r_->vertices.size() + count > kMaxVertices ||
         r_->commands.size() >= kMaxCommands || (!same && r_->ctxs.size() >= kMaxContexts))) {
        Submit();
        same = false;
    }
    Recording& r = *r_;
    if (static_cast<std::size_t>(count) > kMaxVertices) return true;
    if (r.commands.empty()) {
        if (!target.color || target.width <= 0 || target.height <= 0) return true;
        Begin(target);
    }
    if (!r.threaded && (!r.vertices.Reserve(static_cast<std::size_t>(count), kMaxVertices) ||
                        !r.commands.Reserve(1, kMaxCommands) || !Room(r.ctxs, 1)))
        return false;
    if (!same) {
        DrawCtx c;
        if (!MakeDrawCtx(target, state, c)) return true;
        c.raster = SelectRaster(path);
        SelectSetupLanes(path, c);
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
    Append(r, r.lastCtx, primitive, vertices, count);
    return true;
}

void Queue::Begin(const Target& target) {
    Recording& r = *r_;
    r.memory = {target.color, target.pitch, target.width, target.height, target.format.bitsPerPixel,
                target.z,     target.zPitch};
    r.tilesX = (target.width + kTileSize - 1) >> kTileShift;
    r.tilesY = (target.height + kTileSize - 1) >> kTileShift;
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
    if (!r_->commands.empty() &&
        (!SameMemory(r_->memory, target) || r_->clears.size() >= kMaxClears ||
         r_->commands.size() >= kMaxCommands))
        Submit();
    Recording& r = *r_;
    const bool first = r.commands.empty();
    if (first) Begin(target);
    if (!r.threaded && (!Room(r.clears, 1) || !r.commands.Reserve(1, kMaxCommands))) return false;
    // The next frame starts by clearing all the depth the frame in flight leaves: nothing can
    // read that depth now (whatever reads the Z-buffer carries this clear out first), so its
    // tiles need not write it out.
    if (first && depth && job_ && l == 0 && t == 0 && rt == target.width && b == target.height &&
        flight_->memory.z == target.z)
        job_->DepthOverwritten();
    ClearRec c;
    c.area = {l, t, rt - 1, b - 1};
    c.raw = color ? ArgbToRaw(f, argb) : 0;
    c.bytes = color ? f.bytes : 0;
    c.depth = DepthFromZ(z);
    c.color = color;
    c.z = depth;
    r.clears.push_back(c);
    *r.commands.Append(1) = Command{Command::kClear, Primitive::TriangleList, 0,
                                    static_cast<uint32_t>(r.clears.size() - 1), 0};
    return true;
}

int Queue::Participants(const Recording& r) {
    if (!r.threaded) return 1;
    // A row of tiles is what one thread takes at a time.
    const int rows = r.tilesY;
    const Workers& workers = Workers::Get();
    if (workers.CountSet()) return std::min(workers.ThreadCount(), rows);
    const int64_t pixels = static_cast<int64_t>(r.memory.width) * r.memory.height;
    const int64_t paying = std::max<int64_t>(1, (pixels + kPixelsPerThread / 2) / kPixelsPerThread);
    return static_cast<int>(std::min<int64_t>({paying, workers.ThreadCount(), rows}));
}

void Queue::Submit() {
    if (r_->commands.empty()) return;
    // One recording in flight at a time: the next waits for it (and takes its storage).
    Wait();
    int threads = Participants(*r_);
    const bool held = r_->threaded && gHeld.load(std::memory_order_relaxed);
    if (threads > 1 || held) {
        Recording& r = *r_;
        r.threads = threads;
        try {
            ++r.flushes;
            ListRows(r);
            // The workers are participants 1 to threads, the caller 0.
            if (r.work.size() < static_cast<std::size_t>(threads) + 1)
                r.work.resize(static_cast<std::size_t>(threads) + 1);
            job_ = std::make_unique<FrameJob>(r);
        } catch (const std::bad_alloc&) {
            job_.reset();  // no memory to share the work out: drawn whole here
        }
        started_ = job_ && !held && Workers::Get().Start(*job_, threads) > 0;
        if (job_ && (held || started_)) {
            // In flight: the other recording takes the next commands.
            std::swap(r_, flight_);
            threadsUsed_ = threads;
            return;
        }
        job_.reset();
    }
    // One thread (or no worker free to take it): carried out here and now, whole, and the same
    // recording takes the next commands.
    threadsUsed_ = r_->threads = 1;
    DrawDirect(*r_);
    Reset(*r_);
}

bool Queue::Present(const PresentCopy& copy) {
    if (!r_->commands.empty()) Submit();
    if (!job_) return false;
    const Rect& a = copy.area;
    const TargetMemory& m = flight_->memory;
    if (a.left < 0 || a.top < 0 || a.right > m.width || a.bottom > m.height || a.left >= a.right ||
        a.top >= a.bottom)
        return false;
    job_->Present(copy);
    return true;
}

void Queue::Wait() {
    if (!job_) return;
    if (started_)
        Workers::Get().Join(*job_);
    else
        job_->Run(0);  // held: carried out here, alone
    Finished();
}

void Queue::HoldSubmissions(bool held) { gHeld.store(held, std::memory_order_relaxed); }

void Queue::Flush() {
    Submit();
    Wait();
}

void Queue::Finished() {
    job_.reset();
    Reset(*flight_);
}

void Queue::Reset(Recording& r) {
    r.commands.clear();
    r.vertices.clear();
    r.clears.clear();
    r.ctxs.clear();
    r.lastValid = false;
}

}  // namespace runtime::raster
