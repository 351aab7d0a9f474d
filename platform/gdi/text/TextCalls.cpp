// Drawing and measuring text through a device context: DrawTextA, TextOutA and
// GetTextExtentPoint32A, in the DC's font, text colour and background mode.
#include <algorithm>
#include <cstring>
#include <string_view>

#include <wingdi_text.h>

#include "gdi/text/DcFont.h"
#include "gdi/text/TextDraw.h"
#include "gdi/text/TextLayout.h"

namespace {

// A negative count means the text runs to its terminating null; otherwise exactly count bytes are
// taken and no terminator is needed.
std::string_view Bytes(LPCSTR text, int count) {
    return count < 0 ? std::string_view(text)
                     : std::string_view(text, static_cast<std::size_t>(count));
}

// An empty a yields b unchanged, so a running total can start as {0, 0, 0, 0} without stretching
// the first real area to the origin.
RECT Union(const RECT& a, const RECT& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other give crossed edges: 0..10 and 20..30 give left 20, right 10.
    // They are turned into all zeros, which Union and the callers recognise as empty.
    if (r.left >= r.right || r.top >= r.bottom) return {};
    return r;
}

// One line at (x, y): the background cell when the mode is opaque, the glyphs, the underline.
// Returns the area it may have changed.
RECT PaintLine(const platform::PixelBuffer& target, const RECT& clip,
               const platform::gdi::DcState& state, platform::gdi::text::Font* font, int x, int y,
               std::string_view line, int width, int underlineX, int underlineWidth) {
    const RECT cell{x, y, x + width, y + font->metrics().height};
    // The background must go first, or it would cover the glyphs and the underline.
    if (state.bkMode == OPAQUE) platform::gdi::text::FillSolid(target, clip, cell, state.bkColor);
    platform::gdi::text::DrawUtf8(target, clip, x, y, font, line, state.textColor);
    platform::gdi::text::DrawUnderline(target, clip, underlineX, y, underlineWidth, font,
                                       state.textColor);
    // Glyphs may reach a pixel past their advance (italic overhang, a wide last letter).
    const RECT reach{cell.left - 2, cell.top, cell.right + 2, cell.bottom};
    return Intersect(reach, clip);
}

}  // namespace

extern "C" {

// Lays the text out once, then either reports its size or paints the lines inside DrawOn. Returns
// 0 when the DC, text, rectangle or font is lacking, otherwise a height in pixels measured from
// the rectangle's top.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || !text || !rect) return 0;
    platform::gdi::text::Font* font = platform::gdi::text::FontForDc(*dc);
    if (!font) return 0;
    const platform::gdi::text::TextLayout layout = platform::gdi::text::LayOutText(
        font, Bytes(text, count), *rect, format);
    // For these formats the height returned runs to the bottom of the placed line: a 12 pixel line
    // centred in a 40 pixel high rectangle starts 14 down, so the result is 26, not 12.
    const bool centred = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    const int result = centred ? layout.drawnBottom : layout.textHeight;
    // Measuring only: left and top stay, right and bottom are moved to fit the text, and nothing
    // is painted.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.widest;
        rect->bottom = rect->top + layout.textHeight;
        return result;
    }
    const RECT area = *rect;
    platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& target) -> RECT {
        const RECT whole{0, 0, target.width, target.height};
        const RECT clip = (format & DT_NOCLIP) ? whole : Intersect(area, whole);
        RECT changed{};
        // Intersect zeroes every edge of an empty overlap, so this horizontal test catches a
        // vertical miss too.
        if (clip.left >= clip.right) return changed;
        for (const auto& line : layout.lines)
            changed = Union(
                changed, PaintLine(target, clip, dc->state, font, line.x, line.y, layout.Line(line),
                                   line.width, line.underlineX, line.underlineWidth));
        return changed;
    });
    return result;
}

// Draws one line with its cell's top-left corner at (x, y), clipped only by the target. The text
// is not parsed for prefixes, so "&" is drawn as it stands and the underline width passed is 0.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || !text) return FALSE;
    platform::gdi::text::Font* font = platform::gdi::text::FontForDc(*dc);
    if (!font) return FALSE;
    const std::string_view line = Bytes(text, count);
    const int width = platform::gdi::text::MeasureUtf8(font, line).cx;
    platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& target) -> RECT {
        const RECT whole{0, 0, target.width, target.height};
        return PaintLine(target, whole, dc->state, font, x, y, line, width, 0, 0);
    });
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, SIZE* size) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    // Unlike the drawing calls, this one refuses a negative count. A count of 0 succeeds with
    // width 0 and the font's line height.
    if (!dc || !text || !size || count < 0) return FALSE;
    platform::gdi::text::Font* font = platform::gdi::text::FontForDc(*dc);
    if (!font) return FALSE;
    *size = platform::gdi::text::MeasureUtf8(font, Bytes(text, count));
    return TRUE;
}

}  // extern "C"
