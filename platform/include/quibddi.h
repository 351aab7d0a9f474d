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

}  // extern "C"

#pragma GCC visibility pop
