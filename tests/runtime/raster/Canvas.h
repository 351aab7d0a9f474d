// A render target for the rasterizer tests: colour and depth buffers with a fenced border, so a
// test can tell that nothing was written outside the target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "raster/Raster.h"
#include "raster/Texels.h"

namespace rastertest {

// Drives the parametrised tests. A path added here needs its own case in PathName, because test
// names within a suite must be unique.
inline constexpr runtime::raster::Path kAllPaths[] = {
    runtime::raster::Path::Scalar, runtime::raster::Path::Sse2, runtime::raster::Path::Avx2};

inline const char* PathName(runtime::raster::Path p) {
    switch (p) {
    case runtime::raster::Path::Scalar: return "Scalar";
    case runtime::raster::Path::Sse2: return "Sse2";
    case runtime::raster::Path::Avx2: return "Avx2";
    default: return "Simd";
    }
}

// Without alpha the mask is 0 and the top byte of a pixel belongs to no channel.
inline runtime::raster::PixelFormat Argb32(bool alpha = false) {
    runtime::raster::PixelFormat f;
    f.bitsPerPixel = 32;
    f.rMask = 0xFF0000, f.gMask = 0xFF00, f.bMask = 0xFF, f.aMask = alpha ? 0xFF000000 : 0;
    return f;
}
inline runtime::raster::PixelFormat Rgb565() {
    runtime::raster::PixelFormat f;
    f.bitsPerPixel = 16;
    f.rMask = 0xF800, f.gMask = 0x07E0, f.bMask = 0x001F, f.aMask = 0;
    return f;
}
// Five bits per channel use 15 of the 16 bits; the top bit belongs to none.
inline runtime::raster::PixelFormat Rgb555() {
    runtime::raster::PixelFormat f;
    f.bitsPerPixel = 16;
    f.rMask = 0x7C00, f.gMask = 0x03E0, f.bMask = 0x001F, f.aMask = 0;
    return f;
}
// Pixels take 3 bytes, so most of them do not start on a 4-byte boundary.
inline runtime::raster::PixelFormat Rgb24() {
    runtime::raster::PixelFormat f;
    f.bitsPerPixel = 24;
    f.rMask = 0xFF0000, f.gMask = 0xFF00, f.bMask = 0xFF, f.aMask = 0;
    return f;
}

// Owns the pixel memory, while target_ holds raw pointers into the two vectors. They must
// therefore keep their size after construction, and a Canvas is best handed around by reference.
class Canvas {
public:
    // Between the visible ends of neighbouring rows lie 32 border pixels, so a write slightly past
    // a row lands in the fence and not in the next row's pixels.
    static constexpr int kFence = 16;  // pixels of border on every side
    static constexpr uint8_t kFenceByte = 0xA5;

    Canvas(int width, int height, runtime::raster::PixelFormat format = Argb32())
        : width_(width), height_(height), bytes_(format.bitsPerPixel / 8) {
        // Pitches are in bytes and include the border on both sides: a 32-pixel-wide canvas at 4
        // bytes gives (32 + 32) * 4 = 256, and its 16-bit depth rows take 128.
        pitch_ = (width + 2 * kFence) * bytes_;
        zPitch_ = (width + 2 * kFence) * 2;
        color_.assign(static_cast<size_t>(pitch_) * (height + 2 * kFence), kFenceByte);
        z_.assign(static_cast<size_t>(zPitch_) * (height + 2 * kFence), kFenceByte);
        // Skips 16 border rows and 16 border pixels. With a pitch of 256 and 4-byte pixels, the
        // target begins at byte 16 * 256 + 64 = 4160.
        target_.color = color_.data() + kFence * pitch_ + kFence * bytes_;
        target_.pitch = pitch_;
        target_.width = width;
        target_.height = height;
        target_.format = format;
        target_.z = reinterpret_cast<uint16_t*>(z_.data() + kFence * zPitch_ + kFence * 2);
        target_.zPitch = zPitch_;
        // The clip rectangle starts as the whole target, with right and bottom exclusive; tests
        // narrow it through target().
        target_.clipLeft = 0, target_.clipTop = 0, target_.clipRight = width,
        target_.clipBottom = height;
        // Replaces the fence bytes inside the target with colour 0 and the farthest depth, leaving
        // the border as filled.
        Clear(0, 1.0f);
    }

    runtime::raster::Target& target() { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(uint32_t argb, float z) {
        runtime::raster::Clear(target_, {0, 0, width_, height_}, argb, true, z, true);
    }

    // Copies the pixel's 2, 3 or 4 bytes into the low end of a zeroed word, so a 16-bit red of
    // 0xF800 reads as 0x0000F800. The coordinates are not checked.
    uint32_t Raw(int x, int y) const {
        const uint8_t* p = target_.color + y * pitch_ + x * bytes_;
        uint32_t v = 0;
        std::memcpy(&v, p, bytes_);
        return v;
    }
    uint32_t Argb(int x, int y) const {
        return runtime::raster::UnpackPixel(target_.format, Raw(x, y));
    }
    uint32_t Rgb(int x, int y) const { return Argb(x, y) & 0xFFFFFF; }
    // The pitch is in bytes but z points to 16-bit values, hence the division by 2.
    uint16_t Depth(int x, int y) const { return target_.z[y * (zPitch_ / 2) + x]; }

    // Whether the border around the target is as it was made.
    bool FenceIntact() const {
        // Walks the whole buffer, border included, in coordinates that start at the fence's
        // corner. Colour and depth share it, differing in pitch and bytes per pixel.
        auto intact = [](const std::vector<uint8_t>& buf, int pitch, int bytes, int w, int h) {
            for (int y = 0; y < h + 2 * kFence; ++y)
                for (int x = 0; x < w + 2 * kFence; ++x) {
                    // Pixels of the target itself may hold anything, so they are skipped.
                    if (y >= kFence && y < kFence + h && x >= kFence && x < kFence + w) continue;
                    for (int b = 0; b < bytes; ++b)
                        if (buf[static_cast<size_t>(y) * pitch + x * bytes + b] != kFenceByte)
                            return false;
                }
            return true;
        };
        return intact(color_, pitch_, bytes_, width_, height_) &&
               intact(z_, zPitch_, 2, width_, height_);
    }

    // Compares the borders as well, so a stray write outside the target makes two canvases differ.
    bool SameAs(const Canvas& o) const { return color_ == o.color_ && z_ == o.z_; }

    // Every pixel's raw value, row by row.
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(Raw(x, y));
        return out;
    }

    // The first pixel where two canvases differ, for messages.
    std::string FirstDifference(const Canvas& o) const {
        // Looks inside the target only, so it can answer "none" when SameAs is false because of
        // the border. Both canvases must have the same size, as this one's bounds index the other.
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (Raw(x, y) != o.Raw(x, y) || Depth(x, y) != o.Depth(x, y)) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "(%d,%d): colour %08x vs %08x, z %u vs %u", x, y,
                                  Raw(x, y), o.Raw(x, y), Depth(x, y), o.Depth(x, y));
                    return buf;
                }
        return "none";
    }

private:
    int width_, height_, bytes_;
    int pitch_ = 0, zPitch_ = 0;
    std::vector<uint8_t> color_, z_;
    runtime::raster::Target target_;
};

// The arguments put specular last, while the structure holds it before u and v, so the initialiser
// reorders them.
inline runtime::raster::TLVertex Vertex(float x, float y, float z = 0.5f, float rhw = 1.0f,
                                        uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0,
                                        uint32_t specular = 0) {
    return runtime::raster::TLVertex{x, y, z, rhw, color, specular, u, v};
}

// A state that adds the source onto the target, so a pixel drawn twice shows it.
inline runtime::raster::RenderState Additive() {
    // Depth testing is off so that a second draw at the same depth is not rejected: on a cleared
    // canvas, source 0x010101 gives 0x010101 after one draw and 0x020202 after two.
    runtime::raster::RenderState s;
    s.cull = runtime::raster::Cull::None;
    s.zEnable = false;
    s.alphaBlend = true;
    s.srcBlend = runtime::raster::Blend::One;
    s.destBlend = runtime::raster::Blend::One;
    return s;
}

// With culling and depth testing off, neither the winding nor the z of a test's vertices decides
// whether they are drawn.
inline runtime::raster::RenderState Opaque() {
    runtime::raster::RenderState s;
    s.cull = runtime::raster::Cull::None;
    s.zEnable = false;
    return s;
}

}  // namespace rastertest
