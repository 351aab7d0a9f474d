#include "backend/sdl/SurfaceCopy.h"

#include <algorithm>
#include <cstring>

namespace platform::backend::sdl {

namespace {

SDL_Rect Clip(const RECT& rect, int width, int height) {
    const int left = std::max(0, static_cast<int>(rect.left));
    const int top = std::max(0, static_cast<int>(rect.top));
    const int right = std::min(width, static_cast<int>(rect.right));
    const int bottom = std::min(height, static_cast<int>(rect.bottom));
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left, bottom - top};
}

// Palette indices and packed pixels below 8 bits: one pixel at a time through the colour table.
void CopyThroughPalette(const PixelBuffer& from, const SDL_Rect& r, SDL_Surface* to) {
    const int bpp = from.bitsPerPixel;
    const unsigned mask = (1u << bpp) - 1;
    for (int y = r.y; y < r.y + r.h; y++) {
        const std::uint8_t* row = from.Row(y);
        auto* out = static_cast<std::uint8_t*>(to->pixels) +
                    static_cast<std::ptrdiff_t>(y) * to->pitch;
        for (int x = r.x; x < r.x + r.w; x++) {
            const int bit = x * bpp;
            const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & mask;
            Uint8 red = 0, green = 0, blue = 0;
            if (from.palette && static_cast<int>(index) < from.paletteSize) {
                red = from.palette[index].peRed;
                green = from.palette[index].peGreen;
                blue = from.palette[index].peBlue;
            }
            const Uint32 pixel = SDL_MapRGB(to->format, red, green, blue);
            std::uint8_t* dst = out + static_cast<std::ptrdiff_t>(x) * to->format->BytesPerPixel;
            std::memcpy(dst, &pixel, to->format->BytesPerPixel);  // little-endian: low bytes
        }
    }
}

void CopyRows(const PixelBuffer& from, Uint32 fromFormat, const SDL_Rect& r, SDL_Surface* to) {
    const int fromBytes = from.bitsPerPixel / 8;
    const int toBytes = to->format->BytesPerPixel;
    const std::uint8_t* src = from.Row(r.y) + static_cast<std::ptrdiff_t>(r.x) * fromBytes;
    auto* dst = static_cast<std::uint8_t*>(to->pixels) +
                static_cast<std::ptrdiff_t>(r.y) * to->pitch +
                static_cast<std::ptrdiff_t>(r.x) * toBytes;
    if (fromFormat == to->format->format) {
        for (int y = 0; y < r.h; y++)
            std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * to->pitch,
                        src + static_cast<std::ptrdiff_t>(y) * from.pitch,
                        static_cast<std::size_t>(r.w) * toBytes);
        return;
    }
    if (from.pitch > 0) {
        SDL_ConvertPixels(r.w, r.h, fromFormat, src, from.pitch, to->format->format, dst,
                          to->pitch);
        return;
    }
    // Bottom-up memory: SDL wants rows going down, so one row at a time.
    for (int y = 0; y < r.h; y++)
        SDL_ConvertPixels(r.w, 1, fromFormat, src + static_cast<std::ptrdiff_t>(y) * from.pitch,
                          -from.pitch, to->format->format,
                          dst + static_cast<std::ptrdiff_t>(y) * to->pitch, to->pitch);
}

}  // namespace

Uint32 SdlFormatOf(const PixelBuffer& buffer) {
    switch (buffer.bitsPerPixel) {
    case 16:
    case 32:
        return SDL_MasksToPixelFormatEnum(buffer.bitsPerPixel, buffer.redMask, buffer.greenMask,
                                          buffer.blueMask, 0);
    case 24: return SDL_PIXELFORMAT_BGR24;  // B, G, R bytes in memory
    default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

SDL_Rect CopyToSurface(const PixelBuffer& from, const RECT& rect, SDL_Surface* to) {
    if (!to || !from.top) return SDL_Rect{0, 0, 0, 0};
    SDL_Rect r = Clip(rect, std::min(from.width, to->w), std::min(from.height, to->h));
    if (r.w == 0) return r;

    const bool paletted = from.bitsPerPixel <= 8;
    const Uint32 fromFormat = paletted ? Uint32{SDL_PIXELFORMAT_UNKNOWN} : SdlFormatOf(from);
    if (!paletted && fromFormat == SDL_PIXELFORMAT_UNKNOWN) return SDL_Rect{0, 0, 0, 0};

    const bool locked = SDL_MUSTLOCK(to);
    if (locked && SDL_LockSurface(to) != 0) return SDL_Rect{0, 0, 0, 0};
    if (paletted)
        CopyThroughPalette(from, r, to);
    else
        CopyRows(from, fromFormat, r, to);
    if (locked) SDL_UnlockSurface(to);
    return r;
}

}  // namespace platform::backend::sdl
