// Deferred drawing. Draws and clears are recorded as they come and carried out together once
// submitted: the worker threads draw them while the caller goes on recording the next ones.
// On several threads every triangle is set up and binned into screen tiles, each tile drawn by
// one thread taking its triangles and clears in the order they were recorded; on one thread
// nothing is binned, each triangle is drawn whole, in order. The pixels are exactly those of
// drawing each call as it came, at every thread count.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/Raster.h"
#include "raster/Threads.h"

namespace runtime::raster {

namespace detail {
struct Recording;
class FrameJob;
}  // namespace detail

// Where a finished picture's pixels go: those of area (in the target) to `to`, area's first
// pixel there, rows pitch bytes apart, in the target's format.
struct PresentCopy {
    Rect area;
    uint8_t* to = nullptr;
    int pitch = 0;
};

class Queue {
public:
    // threaded: flushes may use the worker threads (the queue keeps them alive); otherwise
    // everything runs on the thread that flushes. Throws std::bad_alloc when the storage a
    // threaded queue sets aside cannot be had.
    explicit Queue(bool threaded = true);
    ~Queue();  // carries out what is pending
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Draw and Clear, recorded. The vertices are copied; the target's memory, its palette
    // tables and the texture's texels must stay as they are, and the target's memory unread,
    // until what draws with them has been carried out (Pending and Uses tell). A draw or
    // clear into other memory than the recorded ones submits those first, and so does one
    // that would take the recording past its bounds. False when memory for the recording
    // cannot be had: nothing is recorded then.
    bool Draw(const Target& target, const RenderState& state, Primitive primitive,
              const TLVertex* vertices, int count, Path path);
    bool Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
               bool clearZ);

    // Hands what is recorded to the workers and returns at once; they carry it out while the
    // caller goes on. One submission is out at a time: the next waits for it. Without workers
    // (one drawing thread) it is carried out before Submit returns. Never fails: what cannot
    // be binned for want of memory is drawn without binning.
    void Submit();
    // Returns once everything submitted has been carried out (the caller helps).
    void Wait();
    // Submit and Wait: every recorded draw and clear carried out.
    void Flush();

    // Submits what is recorded, then has the pixels of copy.area (in the target being drawn)
    // copied to copy.to once they are drawn, by the drawing threads as they finish them, and
    // returns at once: Wait returns after the copy too. False (nothing done) when nothing is
    // being carried out, or the area is not within the target.
    bool Present(const PresentCopy& copy);

    // Something recorded and not yet carried out, or being carried out.
    bool Pending() const;
    // A submission is being carried out.
    bool InFlight() const;
    // The threads the last submission was carried out on (1: one thread, no binning).
    int ThreadsUsed() const;
    // Whether a pending draw or clear reads or writes the memory that starts at this address:
    // a target's colour or depth buffer, a texture's texels.
    bool Uses(const void* memory) const;

    // For tests: while held, every threaded queue's submission stays in flight with nothing of
    // it drawn until something waits for it, which then carries it out alone. Whatever reads
    // the pixels without waiting sees none of the frame, every time.
    static void HoldSubmissions(bool held);

private:
    // Draw for a draw that is not like the last one, or finds no room: its context made, the
    // recording submitted first when it must be.
    bool DrawOther(const Target& target, const RenderState& state, Primitive primitive,
                   const TLVertex* vertices, int count, Path path);
    void Begin(const Target& target);  // the first command of a recording
    // The threads that pay for themselves in carrying out r.
    static int Participants(const detail::Recording& r);
    void Finished();                          // the submission out is done
    static void Reset(detail::Recording& r);  // emptied for the next recording

    std::unique_ptr<detail::Recording> r_;       // being recorded
    std::unique_ptr<detail::Recording> flight_;  // submitted (while job_), else spare storage
    std::unique_ptr<detail::FrameJob> job_;
    bool started_ = false;  // job_ was handed to the workers (not held)
    int threadsUsed_ = 1;
};

}  // namespace runtime::raster
