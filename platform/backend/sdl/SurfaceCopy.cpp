/*
 * Copies a changed rectangle of a client pixel buffer into an SDL surface, converting the pixel
 * format where the two differ and writing each pixel as a scale x scale block. CopyToSurface is
 * the way in: it clips the rectangle, settles the source format and locks the surface before a
 * helper touches its pixels. Indexed pixels go through CopyThroughPalette and the others through
 * CopyRows; above scale 1, Enlarge then works on pixels already in the surface's format, taken
 * from the buffer itself or from a temporary surface. No state is kept between calls, and the
 * caller gets back the rectangle written, in surface pixels.
 */
#include "backend/sdl/SurfaceCopy.h"

#include <algorithm>
#include <cstring>

#include "gdi/PixelCopy.h"

namespace platform::backend::sdl {

namespace {

// Cuts rect to 0..width by 0..height. An empty result is all zeros, so a caller need only test w;
// right and bottom are exclusive.
SDL_Rect Clip(const RECT& rect, int width, int height) {
    const int left = std::max(0, static_cast<int>(rect.left));
    const int top = std::max(0, static_cast<int>(rect.top));
    const int right = std::min(width, static_cast<int>(rect.right));
    const int bottom = std::min(height, static_cast<int>(rect.bottom));
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left, bottom - top};
}

// Palette indices and packed pixels below 8 bits: one pixel at a time through the colour table.
// r is in the buffer; it lands at (toX, toY) in the surface.
void CopyThroughPalette(const PixelBuffer& from, const SDL_Rect& r, SDL_Surface* to, int toX,
                        int toY) {
    const int bpp = from.bitsPerPixel;
    const unsigned mask = (1u << bpp) - 1;
    for (int y = r.y; y < r.y + r.h; y++) {
        const std::uint8_t* row = from.Row(y);
        // Moved back by r.x pixels, so that the loop can use the buffer's own x for both sides: x
        // = r.x lands exactly at toX.
        auto* out = static_cast<std::uint8_t*>(to->pixels) +
                    static_cast<std::ptrdiff_t>(toY + y - r.y) * to->pitch +
                    static_cast<std::ptrdiff_t>(toX - r.x) * to->format->BytesPerPixel;
        for (int x = r.x; x < r.x + r.w; x++) {
            const int bit = x * bpp;
            // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 3 gives bit 12:
            // byte 1, shift 8 - 4 - 4 = 0, the low half. At 8 bits the shift is 0 and the mask
            // keeps the whole byte.
            const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & mask;
            // Stays black when there is no palette or the index lies past its end.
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

// Takes only pixels of whole bytes (16, 24 or 32 bits), since the first one is found by a byte
// offset: r.x = 10 at 24 bits starts 30 bytes into the row. r must be clipped already and fit the
// surface at (toX, toY), as nothing is checked here.
void CopyRows(const PixelBuffer& from, Uint32 fromFormat, const SDL_Rect& r, SDL_Surface* to,
              int toX, int toY) {
    const int fromBytes = from.bitsPerPixel / 8;
    const int toBytes = to->format->BytesPerPixel;
    const std::uint8_t* src = from.Row(r.y) + static_cast<std::ptrdiff_t>(r.x) * fromBytes;
    auto* dst = static_cast<std::uint8_t*>(to->pixels) +
                static_cast<std::ptrdiff_t>(toY) * to->pitch +
                static_cast<std::ptrdiff_t>(toX) * toBytes;
    if (from.pitch < 0) {
        // Bottom-up memory: SDL wants rows going down, so one row at a time.
        for (int y = 0; y < r.h; y++)
            SDL_ConvertPixels(r.w, 1, fromFormat, src + static_cast<std::ptrdiff_t>(y) * from.pitch,
                              -from.pitch, to->format->format,
                              dst + static_cast<std::ptrdiff_t>(y) * to->pitch, to->pitch);
        return;
    }
    // A large window's rows in bands on the threads its driver lent, if any.
    struct Job {
        const std::uint8_t* src;
        std::uint8_t* dst;
        int fromPitch, toPitch, w, toBytes;
        Uint32 fromFormat, toFormat;
        // Handles rows first up to, but not including, end, counted from r.y. Bands share only the
        // read-only Job and write separate rows, so they need no lock among themselves.
        static void Rows(void* context, int first, int end) {
            const Job& j = *static_cast<const Job*>(context);
            const std::uint8_t* s = j.src + static_cast<std::ptrdiff_t>(first) * j.fromPitch;
            std::uint8_t* d = j.dst + static_cast<std::ptrdiff_t>(first) * j.toPitch;
            // Equal formats also mean equal pixel sizes, which is why the plain copy below can
            // measure both sides by toBytes.
            if (j.fromFormat != j.toFormat) {
                SDL_ConvertPixels(j.w, end - first, j.fromFormat, s, j.fromPitch, j.toFormat, d,
                                  j.toPitch);
                return;
            }
            for (int y = first; y < end; y++, s += j.fromPitch, d += j.toPitch)
                std::memcpy(d, s, static_cast<std::size_t>(j.w) * j.toBytes);
        }
    } job{src, dst, from.pitch, to->pitch, r.w, toBytes, fromFormat, to->format->format};
    gdi::ForRowsInBands(r.h, static_cast<std::size_t>(r.w) * toBytes, &Job::Rows, &job);
}

}  // namespace

// Masks that match no SDL format give SDL_PIXELFORMAT_UNKNOWN, on which CopyToSurface copies
// nothing. The alpha mask is 0, so the spare byte of a 32-bit pixel is not taken for transparency.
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

namespace {

// Each pixel of fromW x fromH pixels in the surface's format (rows fromPitch bytes apart) as a
// scale x scale block of `to` whose corner is at (toX, toY), cut off at the surface's edges; a
// large one's rows in bands on the threads the window's driver lent, if any.
void Enlarge(const std::uint8_t* fromPixels, int fromPitch, int fromW, int fromH, SDL_Surface* to,
             int toX, int toY, int scale) {
    struct Job {
        const std::uint8_t* from;
        int fromPitch;
        SDL_Surface* to;
        // right and bottom are the exclusive edges of the blocks after cutting at the surface.
        int toX, toY, scale, bytes, right, bottom;
        static void Rows(void* context, int first, int end) {
            const Job& j = *static_cast<const Job*>(context);
            const int bytes = j.bytes;
            // A source row y fills surface rows from toY + y * scale on, so different bands never
            // write the same row. The loop ends at the first block that would start below the
            // edge.
            for (int y = first; y < end && j.toY + y * j.scale < j.bottom; y++) {
                const std::uint8_t* src = j.from + static_cast<std::ptrdiff_t>(y) * j.fromPitch;
                auto* row = static_cast<std::uint8_t*>(j.to->pixels) +
                            static_cast<std::ptrdiff_t>(j.toY + y * j.scale) * j.to->pitch;
                std::uint8_t* out = row + static_cast<std::ptrdiff_t>(j.toX) * bytes;
                // Must not be negative, because it becomes an unsigned byte count below;
                // CopyToSurface sees to that by clipping to reachW, which keeps toX left of the
                // surface's right edge.
                const int count = j.right - j.toX;
                if (bytes == 4) {
                    // k counts surface pixels and k / scale picks the source: at scale 3, k = 0,
                    // 1, 2 read pixel 0 and k = 3 reads pixel 1. A cut last block simply ends
                    // early.
                    for (int k = 0; k < count; k++) {
                        std::uint32_t pixel;
                        std::memcpy(&pixel, src + static_cast<std::ptrdiff_t>(k / j.scale) * 4, 4);
                        std::memcpy(out + static_cast<std::ptrdiff_t>(k) * 4, &pixel, 4);
                    }
                } else {
                    for (int k = 0; k < count; k++)
                        std::memcpy(out + static_cast<std::ptrdiff_t>(k) * bytes,
                                    src + static_cast<std::ptrdiff_t>(k / j.scale) * bytes,
                                    static_cast<std::size_t>(bytes));
                }
                const std::size_t rowBytes = static_cast<std::size_t>(count) * bytes;
                // The block's other rows equal the first, so the finished row is copied down
                // instead of being enlarged again.
                for (int copy = 1; copy < j.scale && j.toY + y * j.scale + copy < j.bottom; copy++)
                    std::memcpy(out + static_cast<std::ptrdiff_t>(copy) * j.to->pitch, out,
                                rowBytes);
            }
        }
    };
    const int bytes = to->format->BytesPerPixel;
    const Job job{fromPixels,
                  fromPitch,
                  to,
                  toX,
                  toY,
                  scale,
                  bytes,
                  std::min(to->w, toX + fromW * scale),
                  std::min(to->h, toY + fromH * scale)};
    // What a source row writes: scale rows of the surface.
    const std::size_t written = static_cast<std::size_t>(std::max(0, job.right - toX)) * bytes *
                                scale;
    // Rows takes a plain void pointer but only reads the Job.
    gdi::ForRowsInBands(fromH, written, &Job::Rows, const_cast<Job*>(&job));
}

}  // namespace

// Returns the part of the surface that was written, or an empty rectangle when nothing was copied.
SDL_Rect CopyToSurface(const PixelBuffer& from, const RECT& rect, SDL_Surface* to, int scale) {
    // Also keeps a scale of 0 from the divisions below.
    if (!to || !from.top || scale < 1) return SDL_Rect{0, 0, 0, 0};
    // The buffer's pixels whose blocks reach into the surface.
    const int reachW = (to->w + scale - 1) / scale, reachH = (to->h + scale - 1) / scale;
    SDL_Rect r = Clip(rect, std::min(from.width, reachW), std::min(from.height, reachH));
    if (r.w == 0) return r;

    const bool paletted = from.bitsPerPixel <= 8;
    const Uint32 fromFormat = paletted ? Uint32{SDL_PIXELFORMAT_UNKNOWN} : SdlFormatOf(from);
    if (!paletted && fromFormat == SDL_PIXELFORMAT_UNKNOWN) return SDL_Rect{0, 0, 0, 0};

    const bool locked = SDL_MUSTLOCK(to);
    // From here on, each way out has to unlock the surface again.
    if (locked && SDL_LockSurface(to) != 0) return SDL_Rect{0, 0, 0, 0};
    if (scale == 1) {
        // Straight into the surface.
        if (paletted)
            CopyThroughPalette(from, r, to, r.x, r.y);
        else
            CopyRows(from, fromFormat, r, to, r.x, r.y);
    } else if (!paletted && fromFormat == to->format->format && from.pitch > 0) {
        // Already in the surface's format: enlarged from the buffer itself.
        Enlarge(from.Row(r.y) + static_cast<std::ptrdiff_t>(r.x) * (from.bitsPerPixel / 8),
                from.pitch, r.w, r.h, to, r.x * scale, r.y * scale, scale);
    } else {
        // Converted first, then enlarged.
        SDL_Surface* converted = SDL_CreateRGBSurfaceWithFormat(
            0, r.w, r.h, to->format->BitsPerPixel, to->format->format);
        if (!converted) {
            if (locked) SDL_UnlockSurface(to);
            return SDL_Rect{0, 0, 0, 0};
        }
        if (paletted)
            CopyThroughPalette(from, r, converted, 0, 0);
        else
            CopyRows(from, fromFormat, r, converted, 0, 0);
        Enlarge(static_cast<const std::uint8_t*>(converted->pixels), converted->pitch, r.w, r.h, to,
                r.x * scale, r.y * scale, scale);
        SDL_FreeSurface(converted);
    }
    if (locked) SDL_UnlockSurface(to);
    if (scale == 1) return r;
    SDL_Rect written{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    // The last block may have been cut: 51 pixels at scale 2 make 102, but a surface 101 wide
    // received 101.
    written.w = std::min(written.w, to->w - written.x);
    written.h = std::min(written.h, to->h - written.y);
    return written;
}

}  // namespace platform::backend::sdl
