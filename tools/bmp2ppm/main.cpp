// bmp2ppm FILE OUT.ppm: decodes a BMP file exactly as LoadImage does and writes its pixels as a
// binary PPM, so a loaded bitmap can be looked at or compared outside the viewer.
//
// Exit code 0 when written; 1 when the BMP cannot be read or decoded or the output cannot be
// written (nothing is left of it then); 2 for a wrong command line, or an output named where no
// regular file can go (a FIFO, a device, a folder).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gdi/bmp/BmpFile.h"
#include "gdi/bmp/BmpReader.h"
#include "kernel/MessageText.h"
#include "kernel/OutputFile.h"

namespace {

using platform::kernel::FileNameExcerpt;
using platform::kernel::OutputFile;

bool WritePpm(const platform::gdi::bmp::DecodedBitmap& bitmap, OutputFile& file, std::string& why) {
    const std::string header = "P6\n" + std::to_string(bitmap.width) + " " +
                               std::to_string(bitmap.height) + "\n255\n";
    if (!file.Write(header.data(), header.size(), why)) return false;
    std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.width) * 3);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t rgb = platform::gdi::bmp::PixelRgb(bitmap, x, y);
            row[3 * x] = static_cast<unsigned char>(rgb >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(rgb >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(rgb);
        }
        if (!file.Write(row.data(), row.size(), why)) return false;
    }
    return file.Commit(why);
}

int Fail(const char* name, const std::string& why, int code) {
    std::fprintf(stderr, "bmp2ppm: %s: %s\n", FileNameExcerpt(name).c_str(), why.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmp2ppm FILE OUT.ppm\n");
        return 2;
    }
    // The output first: a name that can never be written is a mistake of the command line.
    std::string why;
    bool refused = false;
    std::optional<OutputFile> out = OutputFile::Create(argv[2], why, &refused);
    if (!out) return Fail(argv[2], "cannot write: " + why, refused ? 2 : 1);
    platform::gdi::bmp::DecodedBitmap bitmap;
    if (!platform::gdi::bmp::LoadBmpFile(argv[1], bitmap, &why)) return Fail(argv[1], why, 1);
    if (!WritePpm(bitmap, *out, why)) return Fail(argv[2], "cannot write: " + why, 1);
    return 0;
}
