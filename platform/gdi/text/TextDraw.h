// Measuring and drawing one line of UTF-8 text with a Font into any PixelBuffer.
#pragma once

#include <string_view>

#include <quibpixels.h>

#include "gdi/text/Font.h"

namespace platform::gdi::text {

// Width of the line (the sum of the advances) and the font's line height. Control characters
// take no space. A null font measures 0 x 0.
SIZE MeasureUtf8(Font* font, std::string_view text);

// Draws the line with its cell's top-left corner at (x, y): each glyph's coverage is blended
// over the pixels already there in color; nothing outside clip or the buffer is touched.
void DrawUtf8(const PixelBuffer& target, const RECT& clip, int x, int y, Font* font,
              std::string_view text, COLORREF color);

// Paints area (cut to clip and the buffer) in color: the background of opaque text.
void FillSolid(const PixelBuffer& target, const RECT& clip, const RECT& area, COLORREF color);

// The underline of a mnemonic: width pixels from x, below the baseline of a line drawn at y.
void DrawUnderline(const PixelBuffer& target, const RECT& clip, int x, int y, int width, Font* font,
                   COLORREF color);

}  // namespace platform::gdi::text
