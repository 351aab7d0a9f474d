// Moving a window's client pixels (kept by the window layer in the screen's format) into the SDL
// window surface, whose format SDL chooses.
#pragma once

#include <SDL.h>

#include <quibpixels.h>

namespace platform::backend::sdl {

// The SDL pixel format of a buffer's pixels, or SDL_PIXELFORMAT_UNKNOWN for one SDL cannot
// read directly (8 bits and below go through the palette instead).
Uint32 SdlFormatOf(const PixelBuffer& buffer);

// Copies rect (client coordinates) of the buffer to the same place in the surface, converting
// the pixels, each as a scale x scale block at scale times its place. Returns the part of the
// surface written, clipped to both; w or h is 0 when nothing was.
SDL_Rect CopyToSurface(const PixelBuffer& from, const RECT& rect, SDL_Surface* to, int scale = 1);

}  // namespace platform::backend::sdl
