// photograph OUTDIR: renders the four reference photographs into OUTDIR/Quib1.bmp .. Quib4.bmp.
// Exit code 0 when all are written; 1 when one cannot be written (nothing is left of that one);
// 2 for a wrong command line or a name in OUTDIR where no regular file can go.
#include <chrono>
#include <cstdio>
#include <string>

#include "kernel/MessageText.h"
#include "photograph/BmpWriter.h"
#include "photograph/Renderer.h"
#include "scene/SceneGeometry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "photograph");
        return 2;
    }
    constexpr int kSize = 512;
    const std::string dir = argv[1];
    const auto start = std::chrono::steady_clock::now();
    for (int view = 0; view < scene::kViews; ++view) {
        const photo::Image img = photo::RenderPhotograph(view, kSize, kSize,
                                                         photo::RenderSettings{});
        const std::string path = dir + "/" + scene::kPhotographNames[view];
        std::string why;
        bool refused = false;
        if (!photo::WriteBmp24(path, img, why, &refused)) {
            std::fprintf(stderr, "photograph: cannot write '%s': %s\n",
                         platform::kernel::FileNameExcerpt(path).c_str(), why.c_str());
            return refused ? 2 : 1;
        }
        std::printf("wrote %s\n", platform::kernel::FileNameExcerpt(path).c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d photographs in %.2f s\n", scene::kViews, seconds);
    return 0;
}
