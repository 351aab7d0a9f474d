/*
 * Turns one camera pose into a finished picture. Worker threads take rows from a shared counter,
 * cast jittered rays through each pixel, shade what they hit and store the mean in a common
 * buffer. Only after all workers have ended is that buffer developed into the image.
 */
#include "photograph/Renderer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "photograph/Color.h"
#include "photograph/Film.h"
#include "photograph/Lighting.h"
#include "photograph/Noise.h"
#include "photograph/PhotoCamera.h"
#include "photograph/SceneModel.h"
#include "photograph/VecMath.h"

namespace photo {

namespace {

// What lies beyond everything; no pose looks above the horizon, so this is only a safeguard.
const Rgb kVoid{0.01, 0.01, 0.012};

Rgb RenderPixel(const PhotoCamera& cam, int view, int x, int y, int width, int height,
                const RenderSettings& s) {
    // The jitter and the shadow samples in Shade draw from this one stream, so changing the order
    // or number of draws changes the picture.
    Rng rng(HashInts(view, x, y, 0x706978));
    const int n = std::max(1, s.samplesPerAxis);
    Rgb sum;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double jx = n == 1 ? 0.5 : rng.Next(), jy = n == 1 ? 0.5 : rng.Next();
            const Ray ray = PixelRay(cam, SamplePosition(x, i, n, jx), SamplePosition(y, j, n, jy),
                                     width, height);
            const Hit hit = TraceScene(ray, 1e-6, 1e9);
            sum = sum + (hit.surface == Surface::None
                             ? kVoid
                             : Shade(hit, ray.dir * -1.0, rng, std::max(1, s.shadowSamples)));
        }
    }
    return sum * (1.0 / (n * n));
}

}  // namespace

// For pixel 10, index 2 of 4 and jitter 0.5 this gives 10 + 2.5 / 4 = 10.625.
double SamplePosition(int pixel, int index, int perAxis, double jitter) {
    return pixel + (index + jitter) / perAxis;
}

Image RenderPhotograph(int view, int width, int height, const RenderSettings& settings) {
    const PhotoCamera cam = MakePhotoCamera(view);
    std::vector<Rgb> radiance(static_cast<size_t>(width) * height);
    int threads = settings.threads;
    if (threads <= 0)
        threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));

    // Rows are handed out one at a time; every pixel seeds its own samples, so the split does
    // not change the result.
    std::atomic<int> nextRow{0};
    auto work = [&] {
        // The atomic increment gives each row to one worker, so no two write the same element and
        // the buffer needs no lock.
        for (int y = nextRow++; y < height; y = nextRow++)
            for (int x = 0; x < width; ++x)
                radiance[static_cast<size_t>(y) * width + x] = RenderPixel(cam, view, x, y, width,
                                                                           height, settings);
    };
    std::vector<std::jthread> pool;
    // Counts from 1 because the calling thread is a worker too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // Destroying the jthreads joins them; without this, Develop could read rows still being
    // written.
    pool.clear();
    return Develop(radiance, width, height, settings.grain, static_cast<uint64_t>(view) + 1);
}

}  // namespace photo
