// What a display driver needs of GDI beyond the public calls: a device context over memory the
// driver owns (a DirectDraw surface), so that a GetDC on the surface works with BitBlt; its
// threads lent to large copies; and writes into a window's pixels that end after the call.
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

// A driver whose threads write a window's pixels after the call that asked for it has returned
// (a present whose rows the drawing threads copy as they finish). QuibBeginWindowWrite gives
// the pixels of hWnd's client area inside rect (client coordinates, cut to the client area)
// when they take the raw values of `format` as they are (the window's own pixel format), and
// FALSE otherwise (the driver copies through BitBlt then). From then on nothing of the platform
// reads or writes that window's pixels before the writes are over: whatever would (GDI drawing
// into the window, a backend showing it or a capture reading it, a resize, the window's end,
// waiting for input) first calls finish(context), which must return once the driver's writes
// are done; then the window shows rect. QuibEndWindowWrite tells the same from the driver's
// side: its writes are done and the window shows rect (nothing happens when the platform has
// already finished them). The write is the context's, wherever it was begun: hWnd may be a child
// window that has gone since. A window has one such write at a time: a second Begin finishes the
// first.
typedef void (*QuibWriteFinish)(void* context);
BOOL QuibBeginWindowWrite(HWND hWnd, const RECT* rect, const platform::PixelBuffer* format,
                          platform::PixelBuffer* pixels, QuibWriteFinish finish, void* context);
void QuibEndWindowWrite(HWND hWnd, void* context);

}  // extern "C"

#pragma GCC visibility pop
