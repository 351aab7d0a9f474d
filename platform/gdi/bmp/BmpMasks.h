// Channel masks of 16- and 32-bit pixels as the BMP reader takes them: the reasons a file's
// masks are refused, and how a masked channel widens to 8 bits (the rules: gdi/ChannelMasks.h).
#pragma once

#include <cstdint>
#include <string>

#include "gdi/ChannelMasks.h"

namespace platform::gdi::bmp {

// Each mask must be non-zero, one run of set bits, within the pixel's bits and apart from the
// other two; false with the reason otherwise.
bool ValidateMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel,
                   std::string& why);

// The channel of pixel (where ChannelOf(mask) says it sits) as an 8-bit value.
std::uint8_t Expand(std::uint32_t pixel, std::uint32_t mask, MaskChannel channel);

}  // namespace platform::gdi::bmp
