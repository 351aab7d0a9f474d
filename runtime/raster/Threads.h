// The threads that draw: how many, and running a job of many small pieces on them. The
// rasterizer's flushes use them, and so may the rest of the runtime for large copies.
#pragma once

namespace runtime::raster {

// The threads that draw at a flush, the flushing one included: 0 for the processors this
// process may run on, 1 for the flushing thread alone. A count above the processors draws on
// the processors.
void SetThreadCount(int count);
// The threads a flush may use: the count set, at most the processors.
int ThreadCount();
// The processors this process may run on.
int ProcessorCount();

// Calls fn(job, i) for every i in [0, count) on the drawing threads, the caller among them,
// and returns when all calls have returned. While no queue keeps the threads (or at one
// drawing thread) everything runs on the caller.
void ParallelFor(int count, void (*fn)(void* job, int i), void* job);

}  // namespace runtime::raster
