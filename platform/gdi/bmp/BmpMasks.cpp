/*
 * Decides whether three channel masks can describe a pixel, and extracts a channel as 8 bits.
 * ValidateMasks belongs first: ChannelOf takes the count of set bits as the width, which is right
 * only for an unbroken run, and Expand relies on that width.
 */
#include "gdi/bmp/BmpMasks.h"

#include <bit>

namespace platform::gdi::bmp {
namespace {

bool Contiguous(std::uint32_t mask) {
    // The mask must not be zero, as the shift would then be 32, which is undefined; ValidateMasks
    // tests for that first.
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

}  // namespace

bool ValidateMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel,
                   std::string& why) {
    const std::uint32_t masks[3] = {red, green, blue};
    const char* names[3] = {"red", "green", "blue"};
    // 32 bits is handled apart because 1u << 32 is undefined.
    const std::uint32_t pixelBits = bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
    for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0) {
            why = std::string("the ") + names[i] + " mask is zero";
            return false;
        }
        if (!Contiguous(masks[i])) {
            why = std::string("the ") + names[i] + " mask is not one run of bits";
            return false;
        }
        if ((masks[i] & ~pixelBits) != 0) {
            why = std::string("the ") + names[i] + " mask lies outside the " +
                  std::to_string(bitsPerPixel) + "-bit pixel";
            return false;
        }
    }
    if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) {
        why = "the colour masks overlap";
        return false;
    }
    return true;
}

Channel ChannelOf(std::uint32_t mask) {
    if (mask == 0) return {};
    const int shift = std::countr_zero(mask);
    return {shift, std::popcount(mask)};
}

std::uint8_t Expand(std::uint32_t pixel, std::uint32_t mask, Channel channel) {
    if (channel.width == 0) return 0;
    const std::uint32_t value = (pixel & mask) >> channel.shift;
    if (channel.width >= 8) return static_cast<std::uint8_t>(value >> (channel.width - 8));
    // Repeat the bits down to the bottom so that the channel's full scale maps to 0xFF.
    std::uint32_t wide = 0;
    // For 5 bits, value 22 becomes 22, then 22 * 32 + 22 = 726 with bits at 10; dropping the 2
    // extra bits gives 181.
    int bits = 0;
    while (bits < 8) {
        wide = (wide << channel.width) | value;
        bits += channel.width;
    }
    return static_cast<std::uint8_t>(wide >> (bits - 8));
}

}  // namespace platform::gdi::bmp
