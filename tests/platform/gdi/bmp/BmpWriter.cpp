/*
 * Builds BMP files in memory as little-endian bytes, without checking that the fields agree with
 * each other or with the pixels. PackRows and EncodeRle turn top-down values into the pixel bytes
 * a layout carries, and WriteBmp puts the headers, masks and colour table in front of them. It
 * appends in file order, then goes back with PutU32 for the fields known only later, the pixel
 * offset and the file size. The Append functions grow the buffer, while the Put functions
 * overwrite bytes that must already exist.
 */
#include "BmpWriter.h"

namespace bmptest {
namespace {

void AppendU16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendU32(Bytes& b, std::uint32_t v) {
    AppendU16(b, v & 0xFFFF);
    AppendU16(b, v >> 16);
}

// WriteBmp must append exactly this many bytes for each kind, the size field included. For V4 that
// is 40 + 12 for the masks + 4 + 4 + 48 = 108, and V5 adds 16.
std::uint32_t HeaderSize(Header header) {
    switch (header) {
    case Header::Core: return 12;
    case Header::Info: return 40;
    case Header::V4: return 108;
    case Header::V5: return 124;
    }
    return 0;
}

// How many pixels from x on equal the one at x, up to limit.
int RunLength(const std::vector<std::uint8_t>& row, std::size_t x, int limit) {
    // The pixel at x is counted without a bounds check, so x must lie inside the row and the
    // result is at least 1.
    int n = 1;
    while (x + n < row.size() && n < limit && row[x + n] == row[x]) ++n;
    return n;
}

// count must be 1 to 255, since a leading 0 announces an escape. At 4 bits the index fills both
// halves of the byte: index 5 gives 0x55.
void AppendRun(Bytes& out, int count, std::uint8_t index, int bpp) {
    out.push_back(static_cast<std::uint8_t>(count));
    out.push_back(bpp == 8 ? index : static_cast<std::uint8_t>(index << 4 | index));
}

// count must be 3 to 255: after the leading 0, the values 0, 1 and 2 mean end of line, end of
// bitmap and delta. At 4 bits the first pixel of a pair takes the high half, so 1 2 3 4 5 become
// 12 34 50 and one padding byte.
void AppendAbsolute(Bytes& out, const std::uint8_t* pixels, int count, int bpp) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(count));
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        if (bpp == 8) {
            out.push_back(pixels[i]);
            ++bytes;
        } else if (i % 2 == 0) {
            out.push_back(static_cast<std::uint8_t>(pixels[i] << 4));
            ++bytes;
        } else {
            out.back() |= pixels[i] & 0x0F;
        }
    }
    if (bytes % 2) out.push_back(0);  // blocks end on a 16-bit boundary
}

}  // namespace

Bytes EncodeRle(const std::vector<std::uint32_t>& topDownIndices, int width, int height, int bpp,
                int codedWidth) {
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(codedWidth), 0);
        // A codedWidth below the width cuts the row short.
        for (int x = 0; x < width && x < codedWidth; ++x)
            row[x] = static_cast<std::uint8_t>(
                topDownIndices.at(static_cast<std::size_t>(y) * width + x));
        std::size_t x = 0;
        while (x < row.size()) {
            // One count byte holds at most 255, so 600 equal pixels go out as 255, 255 and 90.
            const int run = RunLength(row, x, 255);
            if (run >= 3) {
                AppendRun(out, run, row[x], bpp);
                x += run;
                continue;
            }
            // Differing pixels up to the next run of three.
            std::size_t end = x;
            while (end < row.size() && end - x < 255 && RunLength(row, end, 3) < 3) ++end;
            // At least 1, because the run at x was shorter than three, so the outer loop moves on.
            // With 7 7 8 9 9 9 the stretch is 7 7 8 and the 9s become the next run.
            const int count = static_cast<int>(end - x);
            if (count >= 3) {
                AppendAbsolute(out, &row[x], count, bpp);
            } else {
                // Two leftover pixels take two runs of length 1 even when they are equal.
                for (int i = 0; i < count; ++i) AppendRun(out, 1, row[x + i], bpp);
            }
            x = end;
        }
        out.push_back(0);
        out.push_back(0);  // end of line
    }
    out.push_back(0);
    out.push_back(1);  // end of bitmap
    return out;
}

// A field that reaches past the end throws from at() instead of growing the buffer.
void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    PutU16(bytes, offset, static_cast<std::uint16_t>(value));
    PutU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

Bytes WriteBmp(const BmpLayout& layout) {
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    AppendU32(b, 0);  // file size, patched below
    AppendU32(b, 0);  // reserved
    AppendU32(b, 0);  // pixel offset, patched below

    const std::uint32_t headerSize = HeaderSize(layout.header);
    AppendU32(b, headerSize);
    if (layout.header == Header::Core) {
        // Core headers have 16-bit sides, so only the low halves of width and height are kept.
        AppendU16(b, static_cast<std::uint16_t>(layout.width));
        AppendU16(b, static_cast<std::uint16_t>(layout.height));
        AppendU16(b, layout.planes);
        AppendU16(b, layout.bitsPerPixel);
    } else {
        AppendU32(b, static_cast<std::uint32_t>(layout.width));
        AppendU32(b, static_cast<std::uint32_t>(layout.height));
        AppendU16(b, layout.planes);
        AppendU16(b, layout.bitsPerPixel);
        AppendU32(b, layout.compression);
        AppendU32(b, static_cast<std::uint32_t>(layout.pixels.size()));
        AppendU32(b, 2835);  // 72 dots per inch
        AppendU32(b, 2835);
        AppendU32(b, layout.colorsUsed);
        AppendU32(b, 0);
        const bool masksInHeader = layout.header != Header::Info;
        // After an info header the masks are extra bytes that headerSize does not count; in V4 and
        // V5 they belong to the header. Both ways they start at 14 + 40 = 54.
        if (masksInHeader || layout.compression == 3)
            for (std::uint32_t mask : layout.masks) AppendU32(b, mask);
        if (masksInHeader) {
            AppendU32(b, 0xFF000000);                                     // alpha mask
            AppendU32(b, 0x73524742);                                     // colour space "sRGB"
            b.resize(b.size() + 36 + 12, 0);                              // endpoints and gammas
            if (layout.header == Header::V5) b.resize(b.size() + 16, 0);  // intent and profile
        }
    }
    // Stored blue first: 0x00112233 gives 33 22 11, then 00 where entries have four bytes.
    for (std::uint32_t color : layout.palette) {
        b.push_back(static_cast<std::uint8_t>(color));
        b.push_back(static_cast<std::uint8_t>(color >> 8));
        b.push_back(static_cast<std::uint8_t>(color >> 16));
        if (layout.header != Header::Core) b.push_back(static_cast<std::uint8_t>(color >> 24));
    }
    // Must come before the pixels are added, while the size still equals the pixel offset.
    PutU32(b, kOffBitsField, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), layout.pixels.begin(), layout.pixels.end());
    PutU32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

Bytes PackRows(const std::vector<std::uint32_t>& topDownValues, int width, int height, int bpp,
               bool topDownFile) {
    // Rounds each row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    // The zero fill supplies the row padding, and the 1-bit and 4-bit cases need it because they
    // OR into the bytes.
    Bytes out(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        const int fileRow = topDownFile ? y : height - 1 - y;
        std::uint8_t* row = out.data() + fileRow * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = topDownValues.at(static_cast<std::size_t>(y) * width + x);
            switch (bpp) {
            // The leftmost pixel takes the highest bit: x = 0 sets 0x80, x = 7 sets 0x01.
            case 1: row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8)); break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8: row[x] = static_cast<std::uint8_t>(v); break;
            default:
                for (int i = 0; i < bpp / 8; ++i)
                    row[x * (bpp / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
    }
    return out;
}

}  // namespace bmptest
