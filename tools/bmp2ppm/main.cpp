// bmp2ppm FILE OUT.ppm: decodes a BMP file exactly as LoadImage does and writes its pixels as a
// binary PPM, so a loaded bitmap can be looked at or compared outside the viewer.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gdi/bmp/BmpFile.h"
#include "gdi/bmp/BmpReader.h"

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose, while
// each return after a successful open closes the file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WritePpm(const platform::gdi::bmp::DecodedBitmap& bitmap, const char* path, std::string& why) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) {
        why = "cannot create the output file";
        return false;
    }
    std::fprintf(file.get(), "P6\n%d %d\n255\n", bitmap.width, bitmap.height);
    // A binary PPM has no row padding, so a row is exactly three bytes a pixel. The buffer is
    // reused for each row.
    std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.width) * 3);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t rgb = platform::gdi::bmp::PixelRgb(bitmap, x, y);
            // Red sits in bits 16 to 23 and blue in the lowest byte: 0xFF8040 is written as 255,
            // 128, 64. The casts drop the higher bits.
            row[3 * x] = static_cast<unsigned char>(rgb >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(rgb >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(rgb);
        }
        if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size()) {
            why = "cannot write the output file";
            return false;
        }
    }
    // fwrite may leave bytes in the stream's buffer. Flushing here brings a late write error to
    // light, because the closer ignores what fclose returns.
    if (std::fflush(file.get()) != 0) {
        why = "cannot write the output file";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage; 1 means that reading or writing failed, with the reason on
    // stderr.
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmp2ppm FILE OUT.ppm\n");
        return 2;
    }
    platform::gdi::bmp::DecodedBitmap bitmap;
    std::string why;
    if (!platform::gdi::bmp::LoadBmpFile(argv[1], bitmap, &why)) {
        std::fprintf(stderr, "bmp2ppm: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    if (!WritePpm(bitmap, argv[2], why)) {
        std::fprintf(stderr, "bmp2ppm: %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    return 0;
}
