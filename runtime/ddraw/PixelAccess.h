// Reading and writing pixels of a surface's memory, one at a time or a row at a time as
// A8R8G8B8. Pixels of 4 bits keep the leftmost pixel in the high nibble.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/Raster.h"

namespace runtime::ddraw {

struct PixelView {
    std::uint8_t* base = nullptr;  // first byte of the top row
    int pitch = 0;
    int bits = 0;  // 4, 8, 16, 24 or 32

    std::uint8_t* Row(int y) const { return base + static_cast<std::ptrdiff_t>(y) * pitch; }
};

inline std::uint32_t ReadRaw(const PixelView& v, int x, int y) {
    const std::uint8_t* row = v.Row(y);
    switch (v.bits) {
    case 4: return (x & 1) ? (row[x / 2] & 0x0Fu) : (row[x / 2] >> 4);
    case 8: return row[x];
    case 16: {
        std::uint16_t p;
        std::memcpy(&p, row + x * 2, 2);
        return p;
    }
    case 24:
        return row[x * 3] | (std::uint32_t{row[x * 3 + 1]} << 8) |
               (std::uint32_t{row[x * 3 + 2]} << 16);
    default: {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        return p;
    }
    }
}

inline void WriteRaw(const PixelView& v, int x, int y, std::uint32_t value) {
    std::uint8_t* row = v.Row(y);
    switch (v.bits) {
    case 4: {
        std::uint8_t& b = row[x / 2];
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (value & 0x0F))
                    : static_cast<std::uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
        break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    case 16: {
        auto p = static_cast<std::uint16_t>(value);
        std::memcpy(row + x * 2, &p, 2);
        break;
    }
    case 24:
        row[x * 3] = static_cast<std::uint8_t>(value);
        row[x * 3 + 1] = static_cast<std::uint8_t>(value >> 8);
        row[x * 3 + 2] = static_cast<std::uint8_t>(value >> 16);
        break;
    default: std::memcpy(row + x * 4, &value, 4); break;
    }
}

// n pixels of row y from column x, as A8R8G8B8 (format as the rasterizer describes it; for 4-bit
// pixels its palette is read directly).
void ReadRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                 std::uint32_t* argb);
// All width x height pixels as A8R8G8B8, rows width apart (a texture's copy for the rasterizer).
void ConvertToArgb(const PixelView& v, const raster::PixelFormat& format, int width, int height,
                   std::uint32_t* argb);
// The reverse of ReadRowArgb, each colour to the nearest value the format can hold.
void WriteRowArgb(const PixelView& v, const raster::PixelFormat& format, int y, int x, int n,
                  const std::uint32_t* argb);

}  // namespace runtime::ddraw
