// The virtual screen as an RGB picture, from the windows' buffers in the screen's format.
#include <algorithm>

#include "backend/headless/HeadlessBackend.h"
#include "gdi/WindowLayer.h"

namespace platform::backend::headless {

namespace {

// Turns one pixel into red, green and blue bytes. It does no bounds check: x and y must lie inside
// src, which Blit's clipping sees to.
void ToRgb(const PixelBuffer& src, int x, int y, std::uint8_t* out) {
    const std::uint8_t* p = src.Row(y);
    switch (src.bitsPerPixel) {
    case 8: {
        int index = p[x];
        // Without a palette, or with an index past its end, the pixel comes out black.
        if (src.palette && index < src.paletteSize) {
            out[0] = src.palette[index].peRed;
            out[1] = src.palette[index].peGreen;
            out[2] = src.palette[index].peBlue;
        } else {
            out[0] = out[1] = out[2] = 0;
        }
        break;
    }
    case 16: {
        // The low byte comes first; red has 5 bits, green 6 and blue 5.
        unsigned v = static_cast<unsigned>(p[2 * x]) | (static_cast<unsigned>(p[2 * x + 1]) << 8);
        unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        // Repeating the top bits in the low ones spreads the value over the full range: red 31
        // gives 248 | 7 = 255, and 0 stays 0.
        out[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
        out[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
        out[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        break;
    }
    case 24:
        // The bytes are stored blue, green, red, so the order is reversed here.
        out[0] = p[3 * x + 2];
        out[1] = p[3 * x + 1];
        out[2] = p[3 * x];
        break;
    default:
        out[0] = p[4 * x + 2];
        out[1] = p[4 * x + 1];
        out[2] = p[4 * x];
        break;
    }
}

// Copies a window's client pixels into image with their top-left at (left, top).
void Blit(HWND hWnd, RgbImage& image, int left, int top) {
    PixelBuffer buffer;
    if (!gdi::GetWindowClientBuffer(hWnd, buffer) || !buffer.top) return;
    // Clips to the picture. A window 100 wide at left = -10 fills columns 0 to 89, read from its
    // own columns 10 to 99.
    int x0 = std::max(0, left), y0 = std::max(0, top);
    int x1 = std::min(image.width, left + buffer.width),
        y1 = std::min(image.height, top + buffer.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ToRgb(buffer, x - left, y - top,
                  &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3]);
}

}  // namespace

RgbImage HeadlessBackend::ComposeScreen() const {
    RgbImage image;
    image.width = screen_.width;
    image.height = screen_.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = GetRValue(kDesktopColor);
        image.pixels[i + 1] = GetGValue(kDesktopColor);
        image.pixels[i + 2] = GetBValue(kDesktopColor);
    }
    // Bottom to top matters: each window overwrites what lies below it.
    for (HWND hWnd : TopLevelWindowsBottomToTop()) {
        RECT r;
        if (!IsTopLevelShown(hWnd) || !TopLevelClientRectOnScreen(hWnd, r)) continue;
        Blit(hWnd, image, r.left, r.top);
    }
    return image;
}

RgbImage HeadlessBackend::ComposeClient(HWND hWnd) const {
    RgbImage image;
    PixelBuffer buffer;
    // Without a buffer the picture stays 0 by 0, which WritePng refuses with a message.
    if (!gdi::GetWindowClientBuffer(hWnd, buffer)) return image;
    image.width = buffer.width;
    image.height = buffer.height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    Blit(hWnd, image, 0, 0);
    return image;
}

}  // namespace platform::backend::headless
