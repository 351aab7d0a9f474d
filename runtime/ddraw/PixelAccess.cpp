#include "ddraw/PixelAccess.h"

#include "raster/Texels.h"

namespace runtime::ddraw {

namespace {

// Nearest of the sixteen entries a 4-bit pixel can name.
std::uint32_t Nearest16(const std::uint32_t* palette, std::uint32_t c) {
    std::uint32_t best = 0;
    long bestDistance = 1L << 30;
    for (std::uint32_t e = 0; e < 16; ++e) {
        std::uint32_t p = palette ? palette[e] : 0;
        long dr = static_cast<long>((c >> 16) & 0xFF) - static_cast<long>((p >> 16) & 0xFF);
        long dg = static_cast<long>((c >> 8) & 0xFF) - static_cast<long>((p >> 8) & 0xFF);
        long db = static_cast<long>(c & 0xFF) - static_cast<long>(p & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

}  // namespace

void ReadRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                 std::uint32_t* argb) {
    if (v.bits == 4) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t index = ReadRaw(v, x + i, y);
            argb[i] = 0xFF000000u | (format.palette ? format.palette[index] & 0xFFFFFF : 0);
        }
        return;
    }
    const std::uint8_t* first = v.Row(y) + static_cast<std::ptrdiff_t>(x) * (v.bits / 8);
    raster::ConvertTexels(first, v.pitch, n, 1, format, argb, n);
}

void ConvertToArgb(const PixelView& v, const raster::PixelFormat& format, int width, int height,
                   std::uint32_t* argb) {
    if (v.bits == 4) {
        for (int y = 0; y < height; ++y)
            ReadRowArgb(v, format, y, 0, width, argb + static_cast<std::size_t>(y) * width);
        return;
    }
    raster::ConvertTexels(v.base, v.pitch, width, height, format, argb, width);
}

void WriteRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                  const std::uint32_t* argb) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t raw = v.bits == 4 ? Nearest16(format.palette, argb[i])
                                        : raster::PackPixel(format, argb[i]);
        WriteRaw(v, x + i, y, raw);
    }
}

}  // namespace runtime::ddraw
