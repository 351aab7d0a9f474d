/*
 * Converts surface pixels to and from A8R8G8B8, leaving layout and colour packing to the
 * rasterizer's texel routines.
 */
#include "ddraw/PixelAccess.h"

namespace runtime::ddraw {

void ReadRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                 std::uint32_t* argb) {
    raster::ConvertRow(v.Row(y), x, n, format, argb);
}

void ConvertToArgb(const PixelView& v, const raster::PixelFormat& format, int width, int height,
                   std::uint32_t* argb) {
    // The last argument is the output row stride in pixels, so argb needs width * height entries.
    raster::ConvertTexels(v.base, v.pitch, width, height, format, argb, width);
}

void WriteRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                  const std::uint32_t* argb) {
    for (int i = 0; i < n; ++i) WriteRaw(v, x + i, y, raster::PackPixel(format, argb[i]));
}

}  // namespace runtime::ddraw
