// The bitmap header that follows the file header: core, info, V2/V3, V4 or V5. Parsing checks
// every field the pixels depend on, so the decoders after it can trust the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::gdi::bmp {

inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

struct DibLayout {
    int width = 0;
    int height = 0;  // positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // for 16 and 32 bits only
    std::size_t tableOffset = 0;     // where the colour table starts: after the header and masks
    std::size_t entrySize = 4;       // RGBTRIPLE (3) for core headers, RGBQUAD (4) otherwise
    std::uint32_t tableEntries = 0;  // entries the header asks for, at most 2^bitsPerPixel
};

// Parses the header starting at offset `at` of data[0, size).
bool ParseDibHeader(const std::uint8_t* data, std::size_t size, std::size_t at, DibLayout& layout,
                    std::string& why);

}  // namespace platform::gdi::bmp
