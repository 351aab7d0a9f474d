// Build tool: writes the application icon's pictures as PNG files for the desktop's icon theme.
//   quib-icon-png OUTDIR   ->  OUTDIR/NxN/quib.png for N = 16, 32, 48, 64, 128, 256
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "backend/sdl/IconPixels.h"
#include "kernel/MessageText.h"
#include "kernel/OutputFile.h"
#include "res/IconImages.h"
#include "viewer/IconDesign.h"

namespace {

bool WritePng(const std::string& path, int size, const std::vector<std::uint32_t>& argb) {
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
    out.width = static_cast<png_uint_32>(size);
    out.height = static_cast<png_uint_32>(size);
    out.format = PNG_FORMAT_RGBA;
    // Encoded in memory (an icon is small), then written whole or not at all.
    png_alloc_size_t bytes = 0;
    std::vector<png_byte> encoded;
    bool ok = png_image_write_to_memory(&out, nullptr, &bytes, 0, rgba.data(), 0, nullptr);
    if (ok) {
        encoded.resize(bytes);
        ok = png_image_write_to_memory(&out, encoded.data(), &bytes, 0, rgba.data(), 0, nullptr);
    }
    std::string why = ok ? "" : out.message;
    if (!ok || !platform::kernel::WriteWholeFile(path, encoded.data(), bytes, why)) {
        std::fprintf(stderr, "quib-icon-png: %s: %s\n",
                     platform::kernel::FileNameExcerpt(path).c_str(), why.c_str());
        return false;
    }
    return true;
}

// The sizes of the icon theme: the program's own pictures where it has them, the design drawn
// at the size elsewhere.
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

std::vector<std::uint32_t> PictureAt(int size) {
    for (const QuibIconImage& image : g_mainIconImages)
        if (image.width == size && image.height == size)
            return platform::backend::sdl::IconToArgb(image);
    return viewer::DrawIconDesign(size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quib-icon-png OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    for (int size : kSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::error_code error;
        std::filesystem::create_directories(outDir / folder, error);
        if (!WritePng((outDir / folder / "quib.png").string(), size, PictureAt(size))) return 1;
    }
    return 0;
}
