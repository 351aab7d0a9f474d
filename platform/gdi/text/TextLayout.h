// Where DrawText puts its lines: prefix removal, line breaking, alignment inside a rectangle and
// the position of the mnemonic's underline. No device context needed, so it is tested alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <wingdi_text.h>

#include "gdi/text/Font.h"

namespace platform::gdi::text {

struct LaidLine {
    std::size_t offset = 0, length = 0;  // the line inside TextLayout::shown
    int x = 0, y = 0;                    // top-left corner of the line's cell
    int width = 0;
    int underlineX = 0, underlineWidth = 0;  // width 0: no underline on this line
};

struct TextLayout {
    std::string shown;  // the text with prefixes removed
    std::vector<LaidLine> lines;
    int lineHeight = 0;
    int widest = 0;       // the widest line
    int textHeight = 0;   // all lines
    int drawnBottom = 0;  // the bottom of the last line, relative to the rectangle's top

    std::string_view Line(const LaidLine& line) const {
        return std::string_view(shown).substr(line.offset, line.length);
    }
};

// format: the DT_ flags for alignment, line breaking and prefixes; the others are ignored here.
TextLayout LayOutText(Font* font, std::string_view text, const RECT& rect, UINT format);

}  // namespace platform::gdi::text
