// Run-length encoded pixels (BI_RLE8 and BI_RLE4), decoded the way GDI plays them back: the
// cursor starts at the bottom-left, end-of-line and delta escapes move it up the bitmap, and
// pixels no run reaches keep index 0. A run or absolute block that passes the end of its row is
// cut there (encoders pad rows past the width). Data past the last row, a delta that leaves the
// bitmap, and a stream that ends before its end-of-bitmap marker are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::gdi::bmp {

// bits must hold stride * height zero bytes; bitsPerPixel is 8 (RLE8) or 4 (RLE4).
bool DecodeRle(const std::uint8_t* stream, std::size_t length, int bitsPerPixel, int width,
               int height, int stride, std::uint8_t* bits, std::string& why);

}  // namespace platform::gdi::bmp
