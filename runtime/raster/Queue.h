// Deferred drawing into one target. Draws and clears are recorded as they come and carried out
// together at Flush: every triangle is set up once and binned into screen tiles, and the tiles
// are drawn on the worker threads, each tile by one thread taking its triangles and clears in
// the order they were recorded. On one thread nothing is binned: each triangle is drawn whole,
// in order. The pixels are exactly those of drawing each call as it came, at every thread count.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/Raster.h"
#include "raster/Threads.h"

namespace runtime::raster {

namespace detail {
struct Recording;
}  // namespace detail

class Queue {
public:
    // threaded: flushes may use the worker threads (the queue keeps them alive); otherwise
    // everything runs on the thread that flushes.
    explicit Queue(bool threaded = true);
    ~Queue();  // carries out what is pending
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Draw and Clear, recorded. The vertices are copied; the target's memory, its palette
    // tables and the texture's texels must stay as they are until the flush. A draw or clear
    // into other memory than the pending ones flushes those first, and so does one that would
    // take the recording past its bounds.
    void Draw(const Target& target, const RenderState& state, Primitive primitive,
              const TLVertex* vertices, int count, Path path);
    void Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
               bool clearZ);

    void Flush();
    bool Pending() const;
    // The threads the last flush that carried something out ran on (1: the flushing one).
    int ThreadsUsed() const;
    // Whether a pending draw or clear reads or writes the memory that starts at this address:
    // a target's colour or depth buffer, a texture's texels.
    bool Uses(const void* memory) const;

private:
    void Begin(const Target& target);  // the first command since the last flush
    int Participants() const;          // the threads that pay for themselves at this flush
    void Reset();                      // after a flush: the recording emptied for the next

    std::unique_ptr<detail::Recording> r_;
};

}  // namespace runtime::raster
