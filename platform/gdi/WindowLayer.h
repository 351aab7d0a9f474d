// What GDI needs of the window layer, and the window layer (user/Surface.cpp, user/Icons.cpp)
// provides: the pixels behind windows, the screen's format and palette, and icon images. Every
// top-level window keeps a buffer of its client size in the screen's pixel format (8 bits:
// system palette indices; 16: 5-6-5; 24: B, G, R bytes; 32: x8r8g8b8); a resize keeps the
// overlapping part. The backends read the same buffers.
#pragma once

#include <quibpixels.h>
#include <quibres.h>
#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

namespace platform::gdi {

// A window's client-area pixels: for a top-level window its own buffer; for a child window the
// part of its top-level's buffer it covers, clipped to that buffer. False for a bad handle.
bool GetWindowClientBuffer(HWND hWnd, PixelBuffer& out);
// The pixels inside clientRect (client coordinates of hWnd) changed: the backend shows them.
void WindowPixelsChanged(HWND hWnd, const RECT& clientRect);

int ScreenBitsPerPixel();
// 256 entries: 20 static colours (the first and last ten) around a colour cube and greys.
const PALETTEENTRY* SystemPalette();
// An empty buffer (no pixels) describing the screen's format: bits, masks and palette.
PixelBuffer ScreenFormat();

// LoadImage's icon case: the icon name from the program's resources (hInst non-null) or a stock
// icon (hInst null, IDI_*), choosing the image nearest cx x cy (0 x 0: the large size).
// Returns an HICON as a HANDLE, or null.
HANDLE LoadIconImage(HINSTANCE hInst, LPCSTR name, int cx, int cy, UINT flags);
// The image of icon nearest to size x size pixels, or null for a bad handle.
const QuibIconImage* IconImageForSize(HICON icon, int size);

}  // namespace platform::gdi

#pragma GCC visibility pop
