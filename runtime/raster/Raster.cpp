// The immediate entry points: one draw at once, clears.
#include "raster/Raster.h"

#include <algorithm>
#include <cstring>

#include "raster/PixelMath.h"
#include "raster/Queue.h"
#include "raster/Texels.h"

namespace runtime::raster {

using namespace detail;

namespace {

// Fills count elements of bytes each with value: the first row by hand, the others by copying
// it, which runs at memory speed.
void FillRect(uint8_t* first, std::ptrdiff_t pitch, int rows, int count, int bytes,
              uint32_t value) {
    const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    const bool uniform = bytes == 1 || ((bytes < 3 || b[2] == b[0]) &&
                                        (bytes < 4 || b[3] == b[0]) && b[1] == b[0]);
    if (uniform) {
        for (int y = 0; y < rows; ++y) std::memset(first + y * pitch, b[0], rowBytes);
        return;
    }
    for (int x = 0; x < count; ++x) std::memcpy(first + x * bytes, b, bytes);
    for (int y = 1; y < rows; ++y) std::memcpy(first + y * pitch, first, rowBytes);
}

}  // namespace

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void Draw(const Target& target, const RenderState& state, Primitive primitive, const TLVertex* v,
          int count, Path path) {
    // Drawn at once, on this thread: the same set-up, tiles and pixel loops as a device's
    // queue, for one call.
    Queue queue(false);
    queue.Draw(target, state, primitive, v, count, path);
    queue.Flush();
}

void Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
           bool clearZ) {
    const int l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    const int r = std::min(rect.right, target.width), b = std::min(rect.bottom, target.height);
    if (l >= r || t >= b) return;
    FormatInfo f;
    if (clearColor && target.color && DecodeFormat(target.format, f))
        FillRect(target.color + static_cast<std::ptrdiff_t>(t) * target.pitch + l * f.bytes,
                 target.pitch, b - t, r - l, f.bytes, ArgbToRaw(f, argb));
    if (clearZ && target.z)
        FillRect(reinterpret_cast<uint8_t*>(target.z) +
                     static_cast<std::ptrdiff_t>(t) * target.zPitch + 2 * l,
                 target.zPitch, b - t, r - l, 2, DepthFromZ(z));
}

}  // namespace runtime::raster
