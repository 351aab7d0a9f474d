// Reading and writing pixels of a surface's memory, one at a time or a row at a time as
// A8R8G8B8, as the rasterizer's texel conversions lay out and convert them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Raster.h"
#include "raster/Texels.h"

namespace runtime::ddraw {

struct PixelView {
    std::uint8_t* base = nullptr;  // first byte of the top row
    int pitch = 0;
    int bits = 0;  // 4, 8, 16, 24 or 32

    std::uint8_t* Row(int y) const { return base + static_cast<std::ptrdiff_t>(y) * pitch; }
};

inline std::uint32_t ReadRaw(const PixelView& v, int x, int y) {
    return raster::ReadRawPixel(v.Row(y), x, v.bits);
}

inline void WriteRaw(const PixelView& v, int x, int y, std::uint32_t value) {
    raster::WriteRawPixel(v.Row(y), x, v.bits, value);
}

// n pixels of row y from column x, as A8R8G8B8 (format as the rasterizer describes it).
void ReadRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                 std::uint32_t* argb);
// All width x height pixels as A8R8G8B8, rows width apart (a texture's copy for the rasterizer).
void ConvertToArgb(const PixelView& v, const raster::PixelFormat& format, int width, int height,
                   std::uint32_t* argb);
// The reverse of ReadRowArgb, each colour to the nearest value the format can hold.
void WriteRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                  const std::uint32_t* argb);

}  // namespace runtime::ddraw
