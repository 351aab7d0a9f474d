// Copying a rectangle of pixels from one buffer to another, converting between their formats:
// the engine under BitBlt and SetDIBitsToDevice. Source pixels become colours (through the
// source's colour table or masks) and then destination pixels (nearest table entry for indexed
// destinations); identical formats copy bytes.
#pragma once

#include <cstddef>

#include <quibpixels.h>

namespace platform::gdi {

// A w x h rectangle from (sx, sy) in the source to (dx, dy) in the destination.
struct CopyRect {
    int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

// The part of a w x h rectangle from (sx, sy) to (dx, dy) that lies inside both buffers, for any
// coordinates however large or negative; false when nothing is left.
bool ClipCopy(const platform::PixelBuffer& dst, const platform::PixelBuffer& src, long long dx,
              long long dy, long long sx, long long sy, long long w, long long h, CopyRect& out);

// Copies a rectangle already clipped by ClipCopy. Overlapping buffers (a DC blitting onto
// itself) copy as if through a temporary.
void CopyPixels(const platform::PixelBuffer& dst, const platform::PixelBuffer& src,
                const CopyRect& r);

// True when a buffer describes pixels that can be read or written.
bool HasPixels(const platform::PixelBuffer& buffer);

#pragma GCC visibility push(default)  // the backends copy windows' pixels the same way
// Runs rows(context, first, end) over rows [0, height) of a copy writing rowBytes a row: in bands
// on the threads the calling thread's driver lent (QuibSetBandRunner) when the copy is large
// enough to pay for them, else at once on the calling thread. Returns after the last row.
void ForRowsInBands(int height, std::size_t rowBytes,
                    void (*rows)(void* context, int first, int end), void* context);
#pragma GCC visibility pop

}  // namespace platform::gdi
