/*
 * Builds a complete bitmap file in memory, then hands the bytes to WriteWholeFile in one piece.
 * The headers are appended field by field, so the order and width of the Put calls are the file
 * layout itself.
 */
#include "photograph/BmpWriter.h"

#include "kernel/OutputFile.h"

namespace photo {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// 72 / 0.0254 is 2834.6, rounded up.
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dots an inch

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first whatever the host's byte order: 54 becomes 54, 0, 0, 0.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Image& image) {
    // Rounds up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16, while 640 stays at 1920.
    const uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    std::vector<uint8_t> out;
    out.reserve(offset + pixelBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    // Size of the whole file: 54 + 921600 = 921654 for 640x480.
    Put32(out, offset + pixelBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    // BITMAPINFOHEADER; a positive height means bottom-up rows.
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    Put32(out, 0);  // colours used
    Put32(out, 0);  // colours important

    // Image rows run from the top, so the last one goes out first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        // Width 5 adds one zero here, keeping the row equal to the stride counted in the headers.
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteBmp24(const std::string& path, const Image& image, std::string& why, bool* refused) {
    const std::vector<uint8_t> bytes = EncodeBmp24(image);
    return platform::kernel::WriteWholeFile(path, bytes.data(), bytes.size(), why, refused);
}

}  // namespace photo
