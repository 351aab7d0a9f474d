/*
 * Measures and paints single lines of UTF-8 text. Measuring and drawing walk the string in the
 * same way, decoding a code point and skipping control characters, so that the pen keeps to the
 * measured width. Painting cuts everything to the clip and the buffer first, then goes through a
 * PixelColor, which hides the pixel format. Underlines are plain solid fills placed relative to
 * the baseline.
 */
#include "gdi/text/TextDraw.h"

#include <algorithm>

#include "gdi/text/PixelColor.h"
#include "gdi/text/Utf8.h"

namespace platform::gdi::text {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The clip rectangle cut to the buffer.
RECT Bounds(const PixelBuffer& target, const RECT& clip) {
    // Without an overlap the edges come out crossed or equal, so callers must test for that before
    // looping.
    RECT r;
    r.left = std::max<LONG>(clip.left, 0);
    r.top = std::max<LONG>(clip.top, 0);
    r.right = std::min<LONG>(clip.right, target.width);
    r.bottom = std::min<LONG>(clip.bottom, target.height);
    return r;
}

gdi::Rgb Blend(gdi::Rgb under, gdi::Rgb over, int alpha) {
    auto mix = [alpha](gdi::Rgb a, gdi::Rgb b, int shift) {
        const int x = static_cast<int>((a >> shift) & 0xFF),
                  y = static_cast<int>((b >> shift) & 0xFF);
        // Adding 127 rounds to the nearest value: 200 under 100 at alpha 64 is 44600 / 255 =
        // 174.9, and the sum gives 175.
        return (x * (255 - alpha) + y * alpha + 127) / 255;
    };
    return gdi::MakeRgb(mix(under, over, 16), mix(under, over, 8), mix(under, over, 0));
}

}  // namespace

SIZE MeasureUtf8(Font* font, std::string_view text) {
    if (!font) return {0, 0};
    LONG width = 0;
    // DecodeUtf8 moves pos itself, hence the loop without a step.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8(text, pos);
        if (!IsControl(c)) width += font->Advance(c);
    }
    return {width, font->metrics().height};
}

void DrawUtf8(const PixelBuffer& target, const RECT& clip, int x, int y, Font* font,
              std::string_view text, COLORREF color) {
    if (!font || !target.top) return;
    const RECT bounds = Bounds(target, clip);
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) return;
    // Lines wholly above, below or right of the clip draw nothing; checked in 64 bits so that
    // no coordinate, however large, overflows the arithmetic below.
    const int em = font->emPixels();
    // The margins leave room for glyphs reaching outside their cell. With an em of 12 and a right
    // bound of 100, a line at x 112 is dropped but one at 111 is still walked. Text starting far
    // left is kept, since its later glyphs may be visible.
    if (static_cast<long long>(y) >= bounds.bottom ||
        static_cast<long long>(y) + 2 * em <= bounds.top ||
        static_cast<long long>(x) >= static_cast<long long>(bounds.right) + em)
        return;
    PixelColor pixels(target);
    const gdi::Rgb ink = gdi::RgbFromColorRef(color);
    const int baseline = y + font->metrics().ascent;
    int pen = x;
    for (std::size_t pos = 0; pos < text.size();) {
        if (pen >= bounds.right + em) break;  // the rest lies right of the clip
        const char32_t c = DecodeUtf8(text, pos);
        if (IsControl(c)) continue;
        const Glyph& glyph = font->GlyphFor(c);
        const int left = pen + glyph.left;
        // glyph.top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int top = baseline - glyph.top;
        // Clipping moves the start inside the glyph: left -3 and width 8 with bounds from 0 give
        // columns 0 to 4, read from coverage columns 3 to 7.
        const int x0 = std::max<int>(left, bounds.left),
                  x1 = std::min<int>(left + glyph.width, bounds.right);
        const int y0 = std::max<int>(top, bounds.top),
                  y1 = std::min<int>(top + glyph.height, bounds.bottom);
        for (int py = y0; py < y1; ++py) {
            const std::uint8_t* row = glyph.coverage.data() +
                                      static_cast<std::size_t>(py - top) * glyph.width;
            for (int px = x0; px < x1; ++px) {
                const int alpha = row[px - left];
                if (alpha == 0) continue;
                // Only partly covered pixels need the old colour, so solid ones skip the read.
                pixels.Write(px, py, alpha == 255 ? ink : Blend(pixels.Read(px, py), ink, alpha));
            }
        }
        pen += glyph.advance;
    }
}

void FillSolid(const PixelBuffer& target, const RECT& clip, const RECT& area, COLORREF color) {
    if (!target.top) return;
    const RECT bounds = Bounds(target, clip);
    const int x0 = std::max<int>(area.left, bounds.left),
              x1 = std::min<int>(area.right, bounds.right);
    const int y0 = std::max<int>(area.top, bounds.top),
              y1 = std::min<int>(area.bottom, bounds.bottom);
    // Returning here spares an empty area the codec or palette lookup.
    if (x0 >= x1 || y0 >= y1) return;
    PixelColor pixels(target);
    const gdi::Rgb ink = gdi::RgbFromColorRef(color);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) pixels.Write(px, py, ink);
}

void DrawUnderline(const PixelBuffer& target, const RECT& clip, int x, int y, int width, Font* font,
                   COLORREF color) {
    if (!font || width <= 0) return;
    // With y 20, ascent 10 and offset 1 the underline starts at row 30, the first row below the
    // baseline.
    const int top = y + font->metrics().ascent + font->underlineOffset() - 1;
    FillSolid(target, clip, RECT{x, top, x + width, top + font->underlineThickness()}, color);
}

}  // namespace platform::gdi::text
