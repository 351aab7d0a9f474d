// Build tool: writes the application icon's pictures as PNG files for the desktop's icon theme.
//   quib-icon-png OUTDIR   ->  OUTDIR/32x32/quib.png, OUTDIR/16x16/quib.png
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "backend/sdl/IconPixels.h"
#include "res/IconImages.h"

namespace {

bool WritePng(const std::string& path, const QuibIconImage& image) {
    const std::vector<std::uint32_t> argb = platform::backend::sdl::IconToArgb(image);
    std::vector<png_byte> rgba;
    rgba.reserve(argb.size() * 4);
    for (std::uint32_t p : argb) {
        rgba.push_back(static_cast<png_byte>(p >> 16));
        rgba.push_back(static_cast<png_byte>(p >> 8));
        rgba.push_back(static_cast<png_byte>(p));
        rgba.push_back(static_cast<png_byte>(p >> 24));
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&out, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "quib-icon-png: %s: %s\n", path.c_str(), out.message);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quib-icon-png OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    for (const QuibIconImage& image : g_mainIconImages) {
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        std::error_code error;
        std::filesystem::create_directories(outDir / size, error);
        if (!WritePng((outDir / size / "quib.png").string(), image)) return 1;
    }
    return 0;
}
