// Deferred drawing into one target. Draws and clears are recorded as they come and carried out
// together at Flush: every triangle is set up once and binned into screen tiles, and the tiles
// are drawn on the worker threads, each tile by one thread taking its triangles and clears in
// the order they were recorded. On one thread nothing is binned: each triangle is drawn whole,
// in order. The pixels are exactly those of drawing each call as it came, at every thread count.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/Raster.h"

namespace runtime::raster {

namespace detail {
struct Recording;
class FlushJob;
}  // namespace detail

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
    // tables and the texture's texels must stay as they are until the flush, and the target's
    // memory is not to be read before it either: a recording's first command, when it is a
    // clear, is carried out by the workers while the rest is recorded. A draw or clear
    // into other memory than the pending ones flushes those first, and so does one that would
    // take the recording past its bounds. False when memory for the recording cannot be had:
    // nothing is recorded then.
    bool Draw(const Target& target, const RenderState& state, Primitive primitive,
              const TLVertex* vertices, int count, Path path);
    bool Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
               bool clearZ);

    // Never fails: what cannot be binned for want of memory is drawn on the calling thread.
    void Flush();
    bool Pending() const;
    // Whether a pending draw or clear reads or writes the memory that starts at this address:
    // a target's colour or depth buffer, a texture's texels.
    bool Uses(const void* memory) const;

private:
    void Begin(const Target& target);  // the first command since the last flush
    void Recorded();                   // after each command: hands a chunk on when one is full
    void Reset();                      // after a flush: the recording emptied for the next

    std::unique_ptr<detail::Recording> r_;
    std::unique_ptr<detail::FlushJob> job_;  // while workers set up chunks ahead of the flush
};

// The threads that draw at a flush, the flushing one included: 0 for the processors this
// process may run on, 1 for the flushing thread alone.
void SetThreadCount(int count);
int ThreadCount();

}  // namespace runtime::raster
