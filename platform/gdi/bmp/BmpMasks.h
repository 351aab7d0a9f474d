// Channel masks of 16- and 32-bit pixels: which masks are acceptable, and how a masked channel
// widens to 8 bits.
#pragma once

#include <cstdint>
#include <string>

namespace platform::gdi::bmp {

// Each mask must be non-zero, one run of set bits, within the pixel's bits and apart from the
// other two.
bool ValidateMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel,
                   std::string& why);

// Where a valid mask's channel sits and how wide it is.
struct Channel {
    int shift = 0;
    int width = 0;
};
Channel ChannelOf(std::uint32_t mask);

// The channel of pixel as an 8-bit value.
std::uint8_t Expand(std::uint32_t pixel, std::uint32_t mask, Channel channel);

}  // namespace platform::gdi::bmp
