// photograph OUTDIR: renders the four reference photographs into OUTDIR/Quib1.bmp .. Quib4.bmp.
#include <chrono>
#include <cstdio>
#include <string>

#include "photograph/BmpWriter.h"
#include "photograph/Renderer.h"
#include "scene/SceneGeometry.h"

// Returns 2 for a wrong argument count, 1 at the first picture that cannot be written, leaving the
// earlier ones in place, and 0 once all are done.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "photograph");
        return 2;
    }
    constexpr int kSize = 512;
    const std::string dir = argv[1];
    // A steady clock is unaffected by changes to the system time, so the reported duration cannot
    // jump.
    const auto start = std::chrono::steady_clock::now();
    for (int view = 0; view < scene::kViews; ++view) {
        // The default settings take 4 x 4 samples a pixel with two shadow rays each, so up to 32
        // shadow rays a pixel.
        const photo::Image img = photo::RenderPhotograph(view, kSize, kSize,
                                                         photo::RenderSettings{});
        const std::string path = dir + "/" + scene::kPhotographNames[view];
        if (!photo::WriteBmp24(path, img)) {
            std::fprintf(stderr, "photograph: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d photographs in %.2f s\n", scene::kViews, seconds);
    return 0;
}
