// Pixel formats: the named formats the device offers as textures, the desktop's format, the
// check of a format a caller asks for, and its description for the rasterizer and for GDI.
#pragma once

#include <cstdint>
#include <string>

#include <ddraw.h>

#include "raster/Raster.h"

namespace runtime::ddraw {

struct NamedFormat {
    const char* name;
    DDPIXELFORMAT format;
};

// "pal4", "pal8", "rgb555", "rgb565", "rgb24", "rgb32", "argb1555", "argb4444", "argb8888";
// null for any other name.
const NamedFormat* FindNamedFormat(const std::string& name);

// The formats offered when the settings name none, in order.
const char* const* DefaultTextureFormatNames(int& count);

// The desktop's format: 8-bit palettized, 16-bit 5-6-5, 24- or 32-bit RGB.
DDPIXELFORMAT DesktopFormat();
DDPIXELFORMAT FormatForDepth(int bitsPerPixel);

// Whether surfaces can have this colour format (palettized 4 or 8 bits, RGB 16, 24 or 32 with
// or without alpha). DD_OK, DDERR_INVALIDPARAMS for a malformed record (size, unknown flags),
// DDERR_INVALIDPIXELFORMAT for one we do not support.
HRESULT CheckColorFormat(const DDPIXELFORMAT& format);

// The Z-buffer format for a depth of 16, 24 or 32 bits.
DDPIXELFORMAT ZBufferFormat(DWORD depth);

bool IsPalettized(const DDPIXELFORMAT& format);
// 4-bit surfaces hold textures only: nothing draws into them.
bool IsTextureOnly(const DDPIXELFORMAT& format);
// Bits per stored pixel (Z-buffers are stored as 16 bits whatever depth they report).
int StoredBits(const DDPIXELFORMAT& format);
// The bytes a row of `width` pixels of `bits` each fills, and the pitch a surface gives such a
// row (whole bytes, rounded up to four).
std::uint64_t RowBytes(std::uint64_t width, int bits);
std::uint64_t RowPitch(std::uint64_t width, int bits);
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

// The rasterizer's view of a colour format (the palette pointers are the caller's to add).
raster::PixelFormat RasterFormat(const DDPIXELFORMAT& format);

}  // namespace runtime::ddraw
