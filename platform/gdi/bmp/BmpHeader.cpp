/*
 * Turns the header bytes at an offset into a DibLayout, or into a reason for refusing them. The
 * header's size is read first, because it decides where the fields lie and how many bytes must be
 * present. Dimensions, compression and depth are checked before they are stored, and the masks and
 * table size follow because they depend on them. A refusal can leave the layout partly filled, so
 * use it only after a true result.
 */
#include "gdi/bmp/BmpHeader.h"

#include "gdi/bmp/BmpBytes.h"
#include "gdi/bmp/BmpMasks.h"
#include "gdi/bmp/BmpReader.h"

namespace platform::gdi::bmp {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kMaskBytes = 12;

bool KnownHeaderSize(std::uint32_t size) {
    // 52 and 56 are the info header extended with the masks (and alpha mask), which some
    // writers emit; they read like the first part of a V4 header.
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
           size == 108 || size == 124;
}

bool DepthFitsCompression(int bpp, std::uint32_t compression, bool core) {
    // Core headers have no compression field, and 16 and 32 bits are refused for them.
    if (core) return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24;
    switch (compression) {
    case kBiRgb: return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case kBiRle8: return bpp == 8;
    case kBiRle4: return bpp == 4;
    case kBiBitfields: return bpp == 16 || bpp == 32;
    default: return false;
    }
}

bool CheckSize(std::int64_t width, std::int64_t height, std::string& why) {
    if (width <= 0) {
        why = "bad width " + std::to_string(width);
        return false;
    }
    // The caller has already made a negative height positive, so only 0 can fail here.
    if (height <= 0) {
        why = "bad height 0";
        return false;
    }
    // The sides are 64-bit so that the product cannot wrap: 65536 x 65536 would come out as 0 in
    // 32 bits.
    if (width > kMaxBmpSide || height > kMaxBmpSide || width * height > kMaxBmpPixels) {
        why = "image too large: " + std::to_string(width) + " x " + std::to_string(height) +
              " (at most " + std::to_string(kMaxBmpSide) + " a side and " +
              std::to_string(kMaxBmpPixels) + " pixels)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseDibHeader(const std::uint8_t* data, std::size_t size, std::size_t at, DibLayout& layout,
                    std::string& why) {
    // The first test keeps the unsigned subtraction from wrapping; the 4 bytes are the size field
    // read next.
    if (size < at || size - at < 4) {
        why = "truncated bitmap header";
        return false;
    }
    const std::uint8_t* h = data + at;
    const std::uint32_t headerSize = ReadU32(h);
    if (!KnownHeaderSize(headerSize)) {
        why = "unsupported bitmap header size " + std::to_string(headerSize);
        return false;
    }
    if (size - at < headerSize) {
        why = "truncated bitmap header";
        return false;
    }
    const bool core = headerSize == kCoreHeaderSize;

    std::int64_t width, height;
    int planes, bpp;
    std::uint32_t compression = kBiRgb, colorsUsed = 0;
    if (core) {
        // Core dimensions are unsigned 16-bit values, so such a bitmap is never top-down.
        width = ReadU16(h + 4);
        height = ReadU16(h + 6);
        planes = ReadU16(h + 8);
        bpp = ReadU16(h + 10);
    } else {
        width = ReadI32(h + 4);
        height = ReadI32(h + 8);
        planes = ReadU16(h + 12);
        bpp = ReadU16(h + 14);
        compression = ReadU32(h + 16);
        colorsUsed = ReadU32(h + 32);
    }

    if (planes != 1) {
        why = "bad plane count " + std::to_string(planes);
        return false;
    }
    // A negative height means the top row is stored first. Being 64-bit, even -2147483648 can be
    // negated without overflow.
    layout.topDown = height < 0;
    if (!CheckSize(width, layout.topDown ? -height : height, why)) return false;
    if (compression > kBiBitfields) {
        why = "unsupported compression " + std::to_string(compression);
        return false;
    }
    if (!DepthFitsCompression(bpp, compression, core)) {
        why = "unsupported bit depth " + std::to_string(bpp) + " for compression " +
              std::to_string(compression);
        return false;
    }
    if (layout.topDown && (compression == kBiRle8 || compression == kBiRle4)) {
        why = "a compressed bitmap cannot be top-down";
        return false;
    }

    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(layout.topDown ? -height : height);
    layout.bitsPerPixel = bpp;
    layout.compression = compression;
    layout.entrySize = core ? 3 : 4;
    // With the header at 14 and a size of 40, the table starts at 54, or at 66 once separate masks
    // are skipped below.
    layout.tableOffset = at + headerSize;

    if (compression == kBiBitfields) {
        // The masks are 40 bytes in either way: just past a plain info header, or inside a longer
        // one. The shortest longer header has 52 bytes, exactly enough for them, so the earlier
        // length check covers that case.
        const std::uint8_t* m = h + kInfoHeaderSize;
        if (headerSize == kInfoHeaderSize) {
            // A plain info header keeps its masks just after itself, before the colour table.
            if (size - layout.tableOffset < kMaskBytes) {
                why = "truncated colour masks";
                return false;
            }
            layout.tableOffset += kMaskBytes;
        }
        layout.redMask = ReadU32(m);
        layout.greenMask = ReadU32(m + 4);
        layout.blueMask = ReadU32(m + 8);
        if (!ValidateMasks(layout.redMask, layout.greenMask, layout.blueMask, bpp, why))
            return false;
    } else if (bpp == 16) {
        layout.redMask = 0x7C00;
        layout.greenMask = 0x03E0;
        layout.blueMask = 0x001F;
    } else if (bpp == 32) {
        layout.redMask = 0xFF0000;
        layout.greenMask = 0x00FF00;
        layout.blueMask = 0x0000FF;
    }

    if (bpp <= 8) {
        // A count of 0 means a full table, and a larger one is cut down: for 4 bits, 0 and 300
        // both give 16, while 10 stays 10. Core headers leave the count at 0 and so get the full
        // table.
        const std::uint32_t full = 1u << bpp;
        layout.tableEntries = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
    }
    return true;
}

}  // namespace platform::gdi::bmp
