// Window pixels into SDL window surfaces of the formats SDL may hand out.
#include "backend/sdl/SurfaceCopy.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <quibddi.h>
#include <windows.h>

namespace {

using platform::PixelBuffer;
using platform::backend::sdl::CopyToSurface;

// Lets SurfacePtr give each surface back through SDL_FreeSurface, also when a failed assertion
// leaves a test early.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The same colour that MakeSurface fills with, as 0xRRGGBB. The two must change together, since
// pixels outside a copied rectangle are compared with this one.
constexpr std::uint32_t kBackground = 0x123456;

// Gives a surface filled with the background, so that any pixel a copy touches or misses shows up
// later.
SurfacePtr MakeSurface(Uint32 format, int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 0x12, 0x34, 0x56));
    return s;
}

// Reads one pixel as 0xRRGGBB whatever the format, so that tests compare colours and not bytes.
// Rows are stepped by pitch, which counts bytes and may be wider than the pixels.
std::uint32_t ReadRgb(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch +
                    x * s->format->BytesPerPixel;
    Uint32 pixel = 0;
    // Copies just the 2, 3 or 4 bytes of the pixel, which on a little-endian machine land in the
    // low end. The bytes left over stay 0 from the initialisation, as SDL_GetRGB needs for the
    // 24-bit formats.
    std::memcpy(&pixel, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// A different colour at every place, in every channel.
std::uint32_t Colour(int x, int y) {
    // Red depends on x alone, green on y alone and blue on both, so a shift or a swapped channel
    // changes the value. Colour(2, 1) is red 88, green 52 and blue 272 & 0xFF = 16, thus 0x583410.
    // Red repeats after 32 columns and green after 64 rows.
    const std::uint32_t r = static_cast<std::uint32_t>((x * 40 + 8) & 0xFF);
    const std::uint32_t g = static_cast<std::uint32_t>((y * 36 + 16) & 0xFF);
    const std::uint32_t b = static_cast<std::uint32_t>(((x + y) * 24 + 200) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

// A window buffer in the screen's 32-bit x8r8g8b8, top-down or bottom-up in memory.
struct Buffer32 {
    Buffer32(int w, int h, bool bottomUp = false) : memory(static_cast<std::size_t>(w * h)) {
        view.width = w;
        view.height = h;
        view.bitsPerPixel = 32;
        view.redMask = 0xFF0000;
        view.greenMask = 0x00FF00;
        view.blueMask = 0x0000FF;
        auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
        // For a bottom-up buffer top is the last row in memory and the pitch is negative, so
        // stepping down the picture walks back through memory. With 6 x 5 pixels the pitch is -24
        // and top is at byte 96, which puts row 4 at byte 0.
        view.pitch = bottomUp ? -w * 4 : w * 4;
        view.top = bottomUp ? base + static_cast<std::ptrdiff_t>(h - 1) * w * 4 : base;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const std::uint32_t c = Colour(x, y) | 0xAB000000u;  // the x8 byte is junk
                std::memcpy(view.Row(y) + x * 4, &c, 4);
            }
    }
    // Owns the pixels that view.top points into. The view is good only while this object lives,
    // and the view of a copied Buffer32 would still point at the first one's memory.
    std::vector<std::uint32_t> memory;
    PixelBuffer view;
};

// A colour as the surface's format holds it (5-6-5 drops low bits).
std::uint32_t AsStored(SDL_Surface* s, std::uint32_t rgb) {
    // Sends the colour through SDL's own mapping and back, so the expected value has lost and
    // regained the same bits as one read by ReadRgb. Formats with 8 bits per channel return it
    // unchanged.
    Uint8 r, g, b;
    SDL_GetRGB(SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF), s->format, &r, &g,
               &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Compares blue, green and red one by one, since a difference of 1 in red would be 65536 in the
// whole number. The tolerance is inclusive: with 7, a difference of 7 passes and 8 fails.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// Inside r the surface holds the buffer's colours (within tolerance per channel), outside it
// the background it was filled with.
void ExpectCopied(SDL_Surface* s, const SDL_Rect& r, int tolerance = 0) {
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            // The right and bottom edges are exclusive. An empty r has no inside, so the whole
            // surface must then still be background.
            const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            const std::uint32_t expected = AsStored(s, inside ? Colour(x, y) : kBackground);
            // A failure returns from this helper only, after the first wrong pixel, and the
            // calling test goes on.
            ASSERT_TRUE(Near(ReadRgb(s, x, y), expected, tolerance))
                << SDL_GetPixelFormatName(s->format->format) << " at " << x << "," << y << ": "
                << std::hex << ReadRgb(s, x, y) << " instead of " << expected;
        }
}

TEST(SurfaceCopyTest, ConvertsIntoEveryWindowSurfaceFormat) {
    // Covers 4, 2 and 3 bytes per pixel, with red and blue in either order.
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGBA8888,
                              SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24,
                              SDL_PIXELFORMAT_BGR24};
    Buffer32 buffer(9, 7);
    for (Uint32 format : formats) {
        SurfacePtr surface = MakeSurface(format, 9, 7);
        // RECT holds edges, SDL_Rect holds sizes: left 2 to right 7 and top 1 to bottom 5 must
        // come back as 5 x 4 at (2, 1). The copy lands at the same place it has in the buffer.
        const SDL_Rect written = CopyToSurface(buffer.view, RECT{2, 1, 7, 5}, surface.get());
        EXPECT_EQ(written.x, 2);
        EXPECT_EQ(written.y, 1);
        EXPECT_EQ(written.w, 5);
        EXPECT_EQ(written.h, 4);
        ExpectCopied(surface.get(), written);
    }
}

// The rectangle written must be the overlap of the request, the buffer and the surface. For {5, 6,
// 20, 30} in 8 x 8 that leaves 8 - 5 = 3 columns and 8 - 6 = 2 rows.
TEST(SurfaceCopyTest, ClipsToTheBufferAndTheSurface) {
    struct Case {
        int bufferW, bufferH, surfaceW, surfaceH;
        RECT rect;
        SDL_Rect expected;
    } cases[] = {
        {8, 8, 8, 8, RECT{-3, -2, 4, 3}, SDL_Rect{0, 0, 4, 3}},
        {8, 8, 8, 8, RECT{5, 6, 20, 30}, SDL_Rect{5, 6, 3, 2}},
        {8, 8, 5, 4, RECT{0, 0, 8, 8}, SDL_Rect{0, 0, 5, 4}},   // surface smaller (just resized)
        {4, 3, 8, 8, RECT{0, 0, 8, 8}, SDL_Rect{0, 0, 4, 3}},   // buffer smaller
        {8, 8, 8, 8, RECT{6, 6, 2, 2}, SDL_Rect{0, 0, 0, 0}},   // inverted
        {8, 8, 8, 8, RECT{9, 0, 12, 4}, SDL_Rect{0, 0, 0, 0}},  // outside
    };
    for (const Case& c : cases) {
        Buffer32 buffer(c.bufferW, c.bufferH);
        SurfacePtr surface = MakeSurface(SDL_PIXELFORMAT_RGB888, c.surfaceW, c.surfaceH);
        const SDL_Rect written = CopyToSurface(buffer.view, c.rect, surface.get());
        EXPECT_EQ(written.w, c.expected.w) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(written.h, c.expected.h) << c.rect.left << "," << c.rect.top;
        // For an empty result only the size counts, so its position is left unchecked.
        if (written.w > 0) {
            EXPECT_EQ(written.x, c.expected.x);
            EXPECT_EQ(written.y, c.expected.y);
        }
        // Uses the returned rectangle, so this also proves that the copy changed nothing outside
        // what it reported.
        ExpectCopied(surface.get(), written);
    }
}

// A band runner as a driver lends its threads: each band on a thread of its own, last first.
int g_bands = 0;
// Calls band once for each number from 0 to bands - 1 and returns only when all have ended. The
// counter is changed on the calling thread alone, before any thread starts, so it needs no lock.
void RunBandsOnThreads(void*, int bands, QuibCopyBand band, void* job) {
    g_bands += bands;
    std::vector<std::thread> threads;
    // Captures by value because i changes while the threads already started are running.
    for (int i = bands - 1; i >= 0; --i) threads.emplace_back([=] { band(job, i); });
    // Without the join the caller could go on while bands still write, and destroying a running
    // std::thread ends the program.
    for (std::thread& t : threads) t.join();
}

// A large window's copy, in bands on the threads its driver lent, lands as the copy on one
// thread does, in the surface's format as it is and converted, and scaled.
TEST(SurfaceCopyTest, ALargeCopyInBandsOnLentThreadsLandsWhole) {
    constexpr int kW = 700, kH = 400;  // over a megabyte: shared out
    Buffer32 buffer(kW, kH);
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
        SurfacePtr surface = MakeSurface(format, kW, kH);
        g_bands = 0;
        QuibSetBandRunner(&RunBandsOnThreads, nullptr);
        // Even the part copied, 687 x 392 pixels of 4 bytes, is 1,077,216 bytes in the buffer.
        const SDL_Rect written = CopyToSurface(buffer.view, RECT{3, 5, 690, 397}, surface.get());
        QuibSetBandRunner(nullptr, nullptr);
        // Shows that the runner was really used; a copy on one thread would pass the pixel checks
        // just as well.
        EXPECT_GT(g_bands, 1) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(written.x, 3);
        EXPECT_EQ(written.y, 5);
        EXPECT_EQ(written.w, 687);
        EXPECT_EQ(written.h, 392);
        ExpectCopied(surface.get(), written);
    }
    // Scaled: each pixel a block, the blocks' rows in bands too.
    for (const int scale : {2, 3}) {
        SurfacePtr surface = MakeSurface(SDL_PIXELFORMAT_RGB888, kW, kH);
        g_bands = 0;
        QuibSetBandRunner(&RunBandsOnThreads, nullptr);
        // The rectangle is in buffer pixels. At scale 2 it starts at (2, 4) on the surface and
        // would reach 1400 x 800, so it is cut at 700 x 400 and leaves 698 x 396.
        const SDL_Rect written = CopyToSurface(buffer.view, RECT{1, 2, kW, kH}, surface.get(),
                                               scale);
        // Cleared before the assertions, as a failing ASSERT leaves the test and would otherwise
        // hand the runner on to later tests.
        QuibSetBandRunner(nullptr, nullptr);
        EXPECT_GT(g_bands, 2) << scale;
        ASSERT_EQ(written.x, scale);
        ASSERT_EQ(written.y, 2 * scale);
        ASSERT_EQ(written.w, kW - scale);
        ASSERT_EQ(written.h, kH - 2 * scale);
        SDL_Surface* s = surface.get();
        // Wrong pixels are counted, so that a bad copy gives one message and not one for each of
        // 280,000 pixels.
        int wrong = 0;
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++) {
                // Left and top are enough here, since the sizes asserted above reach the surface's
                // right and bottom edges.
                const bool inside = x >= written.x && y >= written.y;
                wrong += ReadRgb(s, x, y) !=
                         AsStored(s, inside ? Colour(x / scale, y / scale) : kBackground);
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST(SurfaceCopyTest, BottomUpBuffersLandTheRightWayUp) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
        Buffer32 buffer(6, 5, true);
        SurfacePtr surface = MakeSurface(format, 6, 5);
        // Rows 1 to 3 lie in the middle of five, so an upside-down copy would fill the same
        // rectangle and be betrayed only by its colours.
        const SDL_Rect written = CopyToSurface(buffer.view, RECT{1, 1, 6, 4}, surface.get());
        ExpectCopied(surface.get(), written);
    }
}

TEST(SurfaceCopyTest, SixteenBitAndPalettedBuffers) {
    // 5-6-5 pixels.
    std::vector<std::uint16_t> pixels565(4 * 2);
    for (int i = 0; i < 8; i++) {
        const std::uint32_t c = Colour(i % 4, i / 4);
        // Keeps the top 5, 6 and 5 bits of the channels. Pixel 1 has the colour 0x3010E0, which
        // gives 6, 4 and 28 and is stored as 0x309C.
        pixels565[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(
            ((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
    }
    PixelBuffer b565;
    b565.top = reinterpret_cast<std::uint8_t*>(pixels565.data());
    b565.width = 4;
    b565.height = 2;
    b565.pitch = 8;
    b565.bitsPerPixel = 16;
    b565.redMask = 0xF800;
    b565.greenMask = 0x07E0;
    b565.blueMask = 0x001F;
    // The surface keeps 8 bits per channel, so the expected colours are the full ones, while the
    // buffer has lost up to three low bits. That is a difference of at most 7, the tolerance
    // passed below.
    SurfacePtr s565 = MakeSurface(SDL_PIXELFORMAT_RGB888, 4, 2);
    // SDL may widen 5 and 6 bits with or without repeating the top bits.
    ExpectCopied(s565.get(), CopyToSurface(b565, RECT{0, 0, 4, 2}, s565.get()), 7);

    // 8-bit indices through a palette; indices past the table read as black.
    PALETTEENTRY palette[3] = {{0x10, 0x20, 0x30, 0}, {0xFF, 0x00, 0x80, 0}, {0x00, 0xFF, 0x00, 0}};
    std::uint8_t indices[2 * 3] = {0, 1, 2, 2, 1, 200};
    PixelBuffer b8;
    b8.top = indices;
    b8.width = 3;
    b8.height = 2;
    b8.pitch = 3;
    b8.bitsPerPixel = 8;
    b8.palette = palette;
    b8.paletteSize = 3;
    SurfacePtr s8 = MakeSurface(SDL_PIXELFORMAT_RGB888, 3, 2);
    CopyToSurface(b8, RECT{0, 0, 3, 2}, s8.get());
    // Index 1 gives red 0xFF, green 0 and blue 0x80, thus 0xFF0080. The last index, 200, is past
    // the three entries and gives 0.
    const std::uint32_t expected[6] = {0x102030, 0xFF0080, 0x00FF00, 0x00FF00, 0xFF0080, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(ReadRgb(s8.get(), i % 3, i / 3), expected[i]) << i;

    // 4-bit: the high nibble is the left pixel.
    std::uint8_t nibbles[1] = {0x21};
    // The palette and its size stay from the 8-bit case. 0x21 therefore means entry 2 on the left
    // and entry 1 on the right.
    b8.top = nibbles;
    b8.width = 2;
    b8.height = 1;
    b8.pitch = 1;
    b8.bitsPerPixel = 4;
    SurfacePtr s4 = MakeSurface(SDL_PIXELFORMAT_RGB888, 2, 1);
    CopyToSurface(b8, RECT{0, 0, 2, 1}, s4.get());
    EXPECT_EQ(ReadRgb(s4.get(), 0, 0), 0x00FF00u);
    EXPECT_EQ(ReadRgb(s4.get(), 1, 0), 0xFF0080u);
}

// At scale S every pixel is an S x S block at S times its place, cut off at the surface's edge
// (a window whose screen size is not a multiple of S), in every format, paletted ones too.
TEST(SurfaceCopyTest, ScaledPixelsAreBlocks) {
    struct Case {
        int scale;
        Uint32 format;
        int surfaceW, surfaceH;
        // In buffer pixels, before scaling.
        RECT rect;
        // In surface pixels, after scaling and cutting. In the last case x runs from 6 * 4 = 24 to
        // 36 but the surface ends at 30, so the width is 6.
        SDL_Rect written;
    } cases[] = {
        {2, SDL_PIXELFORMAT_RGB888, 18, 14, RECT{0, 0, 9, 7}, SDL_Rect{0, 0, 18, 14}},
        {2, SDL_PIXELFORMAT_RGB565, 18, 14, RECT{2, 1, 7, 5}, SDL_Rect{4, 2, 10, 8}},
        {3, SDL_PIXELFORMAT_BGR24, 27, 21, RECT{1, 1, 4, 3}, SDL_Rect{3, 3, 9, 6}},
        {2, SDL_PIXELFORMAT_RGB888, 17, 13, RECT{0, 0, 9, 7}, SDL_Rect{0, 0, 17, 13}},
        {2, SDL_PIXELFORMAT_RGB888, 17, 13, RECT{3, 2, 9, 7}, SDL_Rect{6, 4, 11, 9}},
        {4, SDL_PIXELFORMAT_ARGB8888, 30, 30, RECT{6, 5, 9, 7}, SDL_Rect{24, 20, 6, 8}},
    };
    Buffer32 buffer(9, 7);
    for (const Case& c : cases) {
        SurfacePtr surface = MakeSurface(c.format, c.surfaceW, c.surfaceH);
        const SDL_Rect written = CopyToSurface(buffer.view, c.rect, surface.get(), c.scale);
        EXPECT_EQ(written.x, c.written.x) << c.scale;
        EXPECT_EQ(written.y, c.written.y) << c.scale;
        EXPECT_EQ(written.w, c.written.w) << c.scale;
        EXPECT_EQ(written.h, c.written.h) << c.scale;
        SDL_Surface* s = surface.get();
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++) {
                const bool inside = x >= written.x && x < written.x + written.w && y >= written.y &&
                                    y < written.y + written.h;
                // Integer division leads back from a surface pixel to its buffer pixel: at scale
                // 3, columns 3, 4 and 5 all show column 1.
                const std::uint32_t expected = AsStored(
                    s, inside ? Colour(x / c.scale, y / c.scale) : kBackground);
                ASSERT_EQ(ReadRgb(s, x, y), expected)
                    << "scale " << c.scale << " " << SDL_GetPixelFormatName(c.format) << " at " << x
                    << "," << y;
            }
    }

    PALETTEENTRY palette[2] = {{0x10, 0x20, 0x30, 0}, {0xFF, 0x00, 0x80, 0}};
    std::uint8_t indices[2] = {1, 0};
    PixelBuffer b8;
    b8.top = indices;
    b8.width = 2;
    b8.height = 1;
    b8.pitch = 2;
    b8.bitsPerPixel = 8;
    b8.palette = palette;
    b8.paletteSize = 2;
    // Exactly two 3 x 3 blocks: columns 0 to 2 show index 1, columns 3 to 5 index 0.
    SurfacePtr s8 = MakeSurface(SDL_PIXELFORMAT_RGB888, 6, 3);
    CopyToSurface(b8, RECT{0, 0, 2, 1}, s8.get(), 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 6; x++)
            EXPECT_EQ(ReadRgb(s8.get(), x, y), x < 3 ? 0xFF0080u : 0x102030u) << x << "," << y;
}

TEST(SurfaceCopyTest, NothingWithoutPixelsOrSurface) {
    Buffer32 buffer(4, 4);
    EXPECT_EQ(CopyToSurface(buffer.view, RECT{0, 0, 4, 4}, nullptr).w, 0);
    PixelBuffer empty;
    SurfacePtr surface = MakeSurface(SDL_PIXELFORMAT_RGB888, 4, 4);
    EXPECT_EQ(CopyToSurface(empty, RECT{0, 0, 4, 4}, surface.get()).w, 0);
    // An empty rectangle here demands that the refused copy left every pixel as it was.
    ExpectCopied(surface.get(), SDL_Rect{0, 0, 0, 0});
}

}  // namespace
