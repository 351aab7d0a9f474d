// Channel masks of 16- and 32-bit pixels, the one rule for GDI's pixels, DIB sections and the
// BMP reader: which masks are acceptable, where a channel sits, and how it widens to 8 bits.
// Header only, so that the BMP reader still builds on its own (bmp2ppm, the fuzz target).
#pragma once

#include <bit>
#include <cstdint>

namespace platform::gdi {

// True for a non-zero mask whose set bits are contiguous.
constexpr bool IsContiguousMask(std::uint32_t mask) {
    if (mask == 0) return false;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

enum class MaskFault { None, Zero, NotOneRun, OutsidePixel, Overlap };
struct MaskCheck {
    MaskFault fault = MaskFault::None;
    int channel = 0;  // 0 red, 1 green, 2 blue (not for Overlap)
};

// Each mask must be non-zero, one run of set bits, within the pixel's bits and apart from the
// other two; the first fault found, channel by channel.
constexpr MaskCheck CheckMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                               int bitsPerPixel) {
    const std::uint32_t masks[3] = {red, green, blue};
    const std::uint32_t pixelBits = bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
    for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0) return {MaskFault::Zero, i};
        if (!IsContiguousMask(masks[i])) return {MaskFault::NotOneRun, i};
        if ((masks[i] & ~pixelBits) != 0) return {MaskFault::OutsidePixel, i};
    }
    if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) {
        return {MaskFault::Overlap, 0};
    }
    return {};
}

// Where a mask's channel sits and how wide it is (0 and 0 for no mask).
struct MaskChannel {
    int shift = 0;
    int width = 0;
};
constexpr MaskChannel ChannelOf(std::uint32_t mask) {
    if (mask == 0) return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// Widens a value of `bits` bits (1..8) to 8 bits by repeating its bits from the top down
// (5 bits: v << 3 | v >> 2), so that full intensity stays full.
constexpr std::uint32_t WidenTo8(std::uint32_t v, int bits) {
    int pos = 8 - bits;
    std::uint32_t out = v << pos;
    while (pos > 0) {
        pos -= bits;
        out |= pos >= 0 ? v << pos : v >> -pos;
    }
    return out & 0xFF;
}

}  // namespace platform::gdi
