/*
 * Turns the outcome of CheckMasks into a refusal message, and scales one masked channel of a pixel
 * to the 0 to 255 range.
 */
#include "gdi/bmp/BmpMasks.h"

#include "gdi/ChannelMasks.h"

namespace platform::gdi::bmp {
namespace {

const char* const kChannelNames[3] = {"red", "green", "blue"};

}  // namespace

bool ValidateMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel,
                   std::string& why) {
    const MaskCheck check = CheckMasks(red, green, blue, bitsPerPixel);
    // Built before the fault is looked at, so check.channel has to be a valid index into
    // kChannelNames even when the fault is None.
    const std::string mask = std::string("the ") + kChannelNames[check.channel] + " mask";
    switch (check.fault) {
    case MaskFault::None: return true;
    case MaskFault::Zero: why = mask + " is zero"; break;
    case MaskFault::NotOneRun: why = mask + " is not one run of bits"; break;
    case MaskFault::OutsidePixel:
        why = mask + " lies outside the " + std::to_string(bitsPerPixel) + "-bit pixel";
        break;
    case MaskFault::Overlap: why = "the colour masks overlap"; break;
    }
    return false;
}

std::uint8_t Expand(std::uint32_t pixel, std::uint32_t mask, MaskChannel channel) {
    if (channel.width == 0) return 0;
    const std::uint32_t value = (pixel & mask) >> channel.shift;
    // Drops the low bits: a 10-bit value of 0x3FF shifts right by 2 to 0xFF, which fits the byte.
    if (channel.width >= 8) return static_cast<std::uint8_t>(value >> (channel.width - 8));
    return static_cast<std::uint8_t>(WidenTo8(value, channel.width));
}

}  // namespace platform::gdi::bmp
