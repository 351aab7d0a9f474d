// The pixels behind windows, for GDI and the backends. Every top-level window keeps a buffer of
// its client size in the screen's pixel format (8 bits: system palette indices; 16: 5-6-5;
// 24: B, G, R bytes; 32: x8r8g8b8). A resize keeps the overlapping part.
#pragma once

#include <quibpixels.h>
#include <wintypes.h>

namespace platform {

// A window's client-area pixels: for a top-level window its own buffer; for a child window the
// part of its top-level's buffer it covers, clipped to that buffer. False for a bad handle.
bool GetWindowClientBuffer(HWND hWnd, PixelBuffer& out);
// The pixels inside clientRect (client coordinates of hWnd) changed: the backend shows them.
void WindowPixelsChanged(HWND hWnd, const RECT& clientRect);

int ScreenBitsPerPixel();
// 256 entries: 20 static colours (the first and last ten) around a colour cube and greys.
const PALETTEENTRY* SystemPalette();
// Changes entries of the system palette (a palettised display's hardware palette). The twenty
// static entries stay as they are. Returns how many entries changed.
int SetSystemPaletteEntries(int start, int count, const PALETTEENTRY* entries);
// An empty buffer (no pixels) describing the screen's format: bits, masks and palette.
PixelBuffer ScreenFormat();

}  // namespace platform
