/*
 * Turns a text and its DT_ flags into positioned lines without drawing. The prefixes are removed
 * first, so that breaking, measuring and offsets all refer to the shown text. The block's top is
 * then fixed, and each line is aligned and given the underline if the mnemonic falls in it.
 */
#include "gdi/text/TextLayout.h"

#include <algorithm>

#include "gdi/text/Mnemonic.h"
#include "gdi/text/TextDraw.h"
#include "gdi/text/WordWrap.h"

namespace platform::gdi::text {

TextLayout LayOutText(Font* font, std::string_view text, const RECT& rect, UINT format) {
    TextLayout layout;
    MnemonicText mnemonic;
    if (format & DT_NOPREFIX) {
        layout.shown = std::string(text);
    } else {
        mnemonic = ParseMnemonic(text);
        layout.shown = mnemonic.text;
    }
    // Without a font the result still carries the shown text, but no lines and zero sizes.
    if (!font) return layout;
    // The pieces are views into layout.shown, so that string must not change while they are in
    // use.
    const std::string_view shown = layout.shown;
    const int rectWidth = rect.right - rect.left;

    std::vector<std::string_view> pieces;
    // A wrap width of 0 is passed for no word breaking, so an empty or inverted rectangle must be
    // raised to 1.
    if (format & DT_SINGLELINE)
        pieces.push_back(shown);
    else
        pieces = WrapUtf8(font, shown, (format & DT_WORDBREAK) ? std::max(1, rectWidth) : 0);

    layout.lineHeight = font->metrics().height;
    layout.textHeight = layout.lineHeight * static_cast<int>(pieces.size());
    int top = rect.top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines only, and DT_VCENTER wins over DT_BOTTOM. A
        // 16 pixel line in a 10 pixel high rectangle starts 3 pixels above it.
        if (format & DT_VCENTER)
            top = rect.top + (rect.bottom - rect.top - layout.lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect.bottom - layout.lineHeight;
    }
    layout.drawnBottom = top + layout.textHeight - rect.top;

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        LaidLine line;
        // Stored as an offset rather than a view, so a line stays valid when the layout is copied
        // or moved.
        line.offset = static_cast<std::size_t>(pieces[i].data() - shown.data());
        line.length = pieces[i].size();
        line.width = MeasureUtf8(font, pieces[i]).cx;
        line.y = top + static_cast<int>(i) * layout.lineHeight;
        if (format & DT_CENTER)
            line.x = rect.left + (rectWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
        // The half-open range gives the mnemonic to one line at most; the others keep underline
        // width 0, which draws nothing.
        if (mnemonic.hasUnderline() && mnemonic.underlineOffset >= line.offset &&
            mnemonic.underlineOffset < line.offset + line.length) {
            const std::size_t before = mnemonic.underlineOffset - line.offset;
            // The text before the mnemonic is measured to find where its underline starts.
            line.underlineX = line.x + MeasureUtf8(font, pieces[i].substr(0, before)).cx;
            line.underlineWidth = MeasureUtf8(font, shown.substr(mnemonic.underlineOffset,
                                                                 mnemonic.underlineLength))
                                      .cx;
        }
        layout.widest = std::max(layout.widest, line.width);
        layout.lines.push_back(line);
    }
    return layout;
}

}  // namespace platform::gdi::text
