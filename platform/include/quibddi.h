// What a display driver needs of GDI beyond the public calls: a device context over memory the
// driver owns (a DirectDraw surface), so that a GetDC on the surface works with BitBlt.
#pragma once

#include <quibpixels.h>
#include <wingdi.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

extern "C" {

// A DC drawing into the buffer described; the memory must outlive the DC.
HDC QuibCreateBufferDC(const platform::PixelBuffer* buffer);
// Deletes a DC made by QuibCreateBufferDC (DeleteDC does the same).
BOOL QuibDeleteBufferDC(HDC hdc);

// A driver with threads of its own may lend them to the large pixel copies that GDI makes on
// the calling thread: runner(context, bands, band, job) must call band(job, i) once for every
// i in [0, bands), on any threads, and return when all have returned. GDI then copies the rows
// of a large copy between buffers of one format, or from an indexed buffer, in bands, each
// band's rows only, and returns after the last: the call stays synchronous and its result is
// the same. Null (the default) copies on the calling
// thread alone. The setting is the calling thread's own.
typedef void (*QuibCopyBand)(void* job, int band);
typedef void (*QuibBandRunner)(void* context, int bands, QuibCopyBand band, void* job);
void QuibSetBandRunner(QuibBandRunner runner, void* context);

}  // extern "C"

#pragma GCC visibility pop
