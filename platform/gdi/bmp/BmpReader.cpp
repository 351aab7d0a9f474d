/*
 * Turns a BMP file held in memory into a DecodedBitmap. DecodeBmp checks the signature, has
 * ParseDibHeader fill a DibLayout, and bounds the pixel offset before the colour table and pixels
 * are read with it. RLE data is expanded by DecodeRle into zeroed rows; other data is copied by
 * CopyRows into bottom-up order. The result grows in a local bitmap and is moved to out only at
 * the end, so a failure leaves out empty.
 */
#include "gdi/bmp/BmpReader.h"

#include <algorithm>
#include <cstring>

#include "gdi/bmp/BmpBytes.h"
#include "gdi/bmp/BmpHeader.h"
#include "gdi/bmp/BmpRle.h"

namespace platform::gdi::bmp {
namespace {

using namespace bmp;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint16_t kSignature = 0x4D42;  // "BM"

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Needs pixelOffset to be at least layout.tableOffset, which DecodeBmp checks first, because the
// unsigned subtraction would wrap. With 4-byte entries, a gap of 40 bytes yields 10 entries even
// if the layout announces 16.
std::vector<ColorEntry> ReadColorTable(const std::uint8_t* data, const DibLayout& layout,
                                       std::size_t pixelOffset) {
    // Short tables are common: take what lies between the headers and the pixels.
    const std::size_t room = (pixelOffset - layout.tableOffset) / layout.entrySize;
    const std::size_t count = std::min<std::size_t>(layout.tableEntries, room);
    std::vector<ColorEntry> table(count);
    const std::uint8_t* p = data + layout.tableOffset;
    for (ColorEntry& entry : table) {
        entry.blue = p[0];
        entry.green = p[1];
        entry.red = p[2];
        // In a 3-byte entry p[3] would already be the next entry's blue.
        entry.reserved = layout.entrySize == 4 ? p[3] : 0;
        p += layout.entrySize;
    }
    return table;
}

bool CopyRows(const std::uint8_t* pixels, std::size_t available, const DibLayout& layout,
              DecodedBitmap& out, std::string& why) {
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(out.stride);
    const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(layout.height);
    if (needed > available) {
        why = "truncated pixel data: " + std::to_string(needed) + " bytes needed, " +
              std::to_string(available) + " present";
        return false;
    }
    // Appended row by row rather than resized first: every byte is copied, none needs clearing.
    out.bits.clear();
    out.bits.reserve(needed);
    for (int row = 0; row < layout.height; ++row) {
        // A top-down file of 3 rows is read in the order 2, 1, 0, so its last row lands first in
        // bits.
        const int fileRow = layout.topDown ? layout.height - 1 - row : row;
        const std::uint8_t* from = pixels + fileRow * rowBytes;
        out.bits.insert(out.bits.end(), from, from + rowBytes);
    }
    return true;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedBitmap& out, std::string* error) {
    out = DecodedBitmap{};
    if (data == nullptr || size < kFileHeaderSize) return Fail(error, "truncated file header");
    if (ReadU16(data) != kSignature) return Fail(error, "not a BMP file (no \"BM\" signature)");
    // Bytes 10 to 13 are the last four of the file header, so the size check above covers this
    // read.
    const std::uint32_t pixelOffset = ReadU32(data + 10);

    DibLayout layout;
    std::string why;
    if (!ParseDibHeader(data, size, kFileHeaderSize, layout, why)) return Fail(error, why);
    if (pixelOffset < layout.tableOffset)
        return Fail(
            error, "pixel data offset " + std::to_string(pixelOffset) + " lies inside the headers");
    if (pixelOffset >= size)
        return Fail(error, "pixel data offset " + std::to_string(pixelOffset) +
                               " lies past the end of the file");

    DecodedBitmap bitmap;
    bitmap.width = layout.width;
    bitmap.height = layout.height;
    bitmap.bitsPerPixel = layout.bitsPerPixel;
    bitmap.redMask = layout.redMask;
    bitmap.greenMask = layout.greenMask;
    bitmap.blueMask = layout.blueMask;
    // Rounds the row's bits up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 +
    // 31) / 32 = 8 words, 32 bytes.
    bitmap.stride = static_cast<int>(
        (static_cast<std::int64_t>(layout.width) * layout.bitsPerPixel + 31) / 32 * 4);
    bitmap.colorTable = ReadColorTable(data, layout, pixelOffset);

    const std::uint8_t* pixels = data + pixelOffset;
    const std::size_t available = size - pixelOffset;
    if (layout.compression == kBiRle8 || layout.compression == kBiRle4) {
        bitmap.bits.assign(static_cast<std::size_t>(bitmap.stride) * layout.height, 0);
        if (!DecodeRle(pixels, available, layout.bitsPerPixel, layout.width, layout.height,
                       bitmap.stride, bitmap.bits.data(), why))
            return Fail(error, why);
    } else if (!CopyRows(pixels, available, layout, bitmap, why)) {
        return Fail(error, why);
    }
    out = std::move(bitmap);
    return true;
}

}  // namespace platform::gdi::bmp
