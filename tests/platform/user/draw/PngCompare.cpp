// ui_png_compare ACTUAL REFERENCE [--tolerance N] [--differs]
//
// Compares two PNG pictures pixel by pixel on their red, green and blue. Exit 0 when they match
// (every channel within N, default 0, and the same size), 1 when they do not, 2 when a file
// cannot be read. With --differs the answer is turned round: 0 when they do not match.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

namespace {

// Rows lie top to bottom without padding, so pixel (x, y) starts at byte (y * width + x) * 3.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // three bytes a pixel
};

bool Load(const char* path, Picture& out) {
    png_image image;
    // libpng's simplified reader needs a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "ui_png_compare: %s: %s\n", path, image.message);
        return false;
    }
    // Asking for RGB makes libpng convert palette and grey files, so pictures stored differently
    // still compare by colour. It must be set before PNG_IMAGE_SIZE, which works out the buffer
    // size from the format.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which the index arithmetic in main counts
    // on.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "ui_png_compare: %s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: ui_png_compare ACTUAL REFERENCE [--tolerance N] [--differs]\n");
        return 2;
    }
    int tolerance = 0;
    bool wantDifferent = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // A --tolerance with no value after it fails this test and ends up as an unknown option,
        // with exit code 2.
        if (arg == "--tolerance" && i + 1 < argc)
            tolerance = std::atoi(argv[++i]);
        else if (arg == "--differs")
            wantDifferent = true;
        else {
            std::fprintf(stderr, "ui_png_compare: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    Picture actual, reference;
    // This comes before --differs is looked at, so an unreadable file gives 2 and cannot pass as a
    // picture that differs.
    if (!Load(argv[1], actual) || !Load(argv[2], reference)) return 2;

    bool same = actual.width == reference.width && actual.height == reference.height;
    long differing = 0;
    int worst = 0, firstX = -1, firstY = -1;
    // One index serves both buffers, so pixels are compared just when the sizes agree.
    if (same) {
        for (int y = 0; y < actual.height; ++y)
            for (int x = 0; x < actual.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * actual.width + x) * 3;
                // The largest channel difference counts, not the sum: (10, 20, 30) against (12,
                // 20, 25) gives 5, which differs at tolerance 4 and matches at 5.
                int delta = 0;
                for (int c = 0; c < 3; ++c)
                    delta = std::max(delta, std::abs(actual.rgb[i + c] - reference.rgb[i + c]));
                if (delta > tolerance) {
                    // The old count is 0 just once, so this keeps the first differing pixel in row
                    // order.
                    if (differing++ == 0) firstX = x, firstY = y;
                }
                // Differences within the tolerance count here too, so the matching message can
                // show how close the pictures came to failing.
                worst = std::max(worst, delta);
            }
        same = differing == 0;
    }
    if (actual.width != reference.width || actual.height != reference.height)
        std::printf("%s is %dx%d, %s is %dx%d\n", argv[1], actual.width, actual.height, argv[2],
                    reference.width, reference.height);
    else if (!same)
        std::printf(
            "%s: %ld pixels differ by more than %d from %s (first at %d,%d; largest difference "
            "%d)\n",
            argv[1], differing, tolerance, argv[2], firstX, firstY, worst);
    else
        std::printf("%s matches %s (largest difference %d)\n", argv[1], argv[2], worst);
    // Matching without --differs and differing with it both give 0; the other two cases give 1.
    return same != wantDifferent ? 0 : 1;
}
