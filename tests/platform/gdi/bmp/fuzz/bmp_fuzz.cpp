// libFuzzer target for the BMP reader: any input must decode or fail cleanly, and a decoded
// bitmap must be readable at every pixel.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gdi/bmp/BmpReader.h"

// Keeps the pixel reads from being optimised away.
volatile std::uint32_t bmpFuzzSink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::gdi::bmp::DecodedBitmap bitmap;
    std::string error;
    if (!platform::gdi::bmp::DecodeBmp(data, size, bitmap, &error)) {
        if (error.empty() || bitmap.width != 0 || !bitmap.bits.empty()) std::abort();
        return 0;
    }
    // What the DIB section relies on.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > platform::gdi::bmp::kMaxBmpSide ||
        bitmap.height > platform::gdi::bmp::kMaxBmpSide || bitmap.stride % 4 != 0 ||
        bitmap.bits.size() != static_cast<std::size_t>(bitmap.stride) * bitmap.height ||
        static_cast<std::int64_t>(bitmap.stride) * 8 <
            static_cast<std::int64_t>(bitmap.width) * bitmap.bitsPerPixel ||
        bitmap.colorTable.size() > (bitmap.bitsPerPixel <= 8 ? (1u << bitmap.bitsPerPixel) : 0u))
        std::abort();
    std::uint32_t sum = 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) sum += platform::gdi::bmp::PixelRgb(bitmap, x, y);
    bmpFuzzSink = sum;
    return 0;
}
