// Builds BMP files byte by byte for the reader's tests and the fuzzer's seed corpus: every header
// kind, any field value (valid or not), the pixels given exactly as the file stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;

enum class Header { Core, Info, V4, V5 };

struct BmpLayout {
    Header header = Header::Info;
    std::int32_t width = 1;
    std::int32_t height = 1;  // as stored: negative means top-down
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // Written after an info header when compression is BI_BITFIELDS; always written into V4 and
    // V5 headers.
    std::uint32_t masks[3] = {0, 0, 0};
    // 0xAARRGGBB, all entries written; AA lands in the reserved byte (core headers drop it).
    std::vector<std::uint32_t> palette;
    Bytes pixels;  // rows in file order with their padding, or the RLE stream
};

// The file: file header, bitmap header, masks, colour table, pixels; the pixel offset points
// just past the colour table.
Bytes WriteBmp(const BmpLayout& layout);

// Packs raw pixel values (indices, 16/32-bit words, or 0xRRGGBB for 24 bits), given row by row
// from the top, into padded rows in the file's order.
Bytes PackRows(const std::vector<std::uint32_t>& topDownValues, int width, int height, int bpp,
               bool topDownFile);

// Encodes indices, given row by row from the top, as RLE8 (bpp 8) or RLE4 (bpp 4) the way a
// widely used image tool does: each row padded with index 0 to codedWidth pixels and encoded
// whole, bottom row first; three or more equal pixels as an encoded run, longer stretches of
// differing pixels as absolute blocks, one or two left over as runs of their own; an end-of-line
// after every row and the end-of-bitmap marker last. With codedWidth past the width, the last run
// or block of each row passes the row's end.
Bytes EncodeRle(const std::vector<std::uint32_t>& topDownIndices, int width, int height, int bpp,
                int codedWidth);

void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value);

// Field offsets within the file.
inline constexpr std::size_t kOffBitsField = 10;
inline constexpr std::size_t kHeaderStart = 14;
inline constexpr std::size_t kWidthField = 18;  // info-family headers
inline constexpr std::size_t kHeightField = 22;
inline constexpr std::size_t kPlanesField = 26;
inline constexpr std::size_t kBitCountField = 28;
inline constexpr std::size_t kCompressionField = 30;
inline constexpr std::size_t kColorsUsedField = 46;
inline constexpr std::size_t kInfoMasksStart = 54;  // masks after or inside the header
inline constexpr std::size_t kCoreWidthField = 18;
inline constexpr std::size_t kCoreHeightField = 20;
inline constexpr std::size_t kCorePlanesField = 22;
inline constexpr std::size_t kCoreBitCountField = 24;

}  // namespace bmptest
