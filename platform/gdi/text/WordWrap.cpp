#include "gdi/text/WordWrap.h"

#include <algorithm>

#include "gdi/text/Utf8.h"

namespace platform::gdi::text {

namespace {

bool IsIdeographicScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK punctuation, kana, kanji
           || (c >= 0xAC00 && c <= 0xD7AF)  // hangul
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms, half-width katakana
           || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that must not begin a line: closing punctuation, the long-vowel and sound marks,
// small kana.
constexpr std::u32string_view kNoBreakBefore =
    U")]},.!?:;"
    U"、。，．・：；？！゛゜ーヽヾゝゞ々〉》」』】〕）］｝"
    U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U"｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ\u3099\u309A";
// Characters that must not end a line: opening brackets.
constexpr std::u32string_view kNoBreakAfter = U"([{〈《「『【〔（［｛｢";

}  // namespace

bool CanBreakBetween(char32_t a, char32_t b) {
    if (!IsIdeographicScript(a) && !IsIdeographicScript(b)) return false;
    return kNoBreakBefore.find(b) == std::u32string_view::npos &&
           kNoBreakAfter.find(a) == std::u32string_view::npos;
}

namespace {

// A space, Latin or ideographic: a line may end before it, and it vanishes at the break.
bool IsBreakSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// Where the run of spaces starting at pos ends.
std::size_t SkipSpaces(std::string_view line, std::size_t pos) {
    while (pos < line.size()) {
        std::size_t next = pos;
        if (!IsBreakSpace(DecodeUtf8(line, next))) break;
        pos = next;
    }
    return pos;
}

// Appends the lines of one hard line (no "\n" inside).
void WrapLine(Font* font, std::string_view line, int maxWidth, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    while (true) {
        int width = 0;
        std::size_t breakEnd = std::string_view::npos, breakNext = 0;
        char32_t previous = 0;
        std::size_t pos = start;
        bool wrapped = false;
        while (pos < line.size()) {
            const std::size_t at = pos;
            const char32_t c = DecodeUtf8(line, pos);
            const bool space = IsBreakSpace(c);
            if (at > start && !IsBreakSpace(previous) && (space || CanBreakBetween(previous, c))) {
                breakEnd = at;
                breakNext = space ? SkipSpaces(line, at) : at;
            }
            const int advance = font ? font->Advance(c) : 0;
            // Spaces never overflow: they are dropped at the break.
            if (maxWidth > 0 && !space && at > start && width + advance > maxWidth) {
                if (breakEnd != std::string_view::npos) {
                    out.push_back(line.substr(start, breakEnd - start));
                    start = breakNext;
                } else {
                    out.push_back(line.substr(start, at - start));
                    start = at;
                }
                wrapped = true;
                break;
            }
            width += advance;
            previous = c;
        }
        if (!wrapped) {
            out.push_back(line.substr(start));
            return;
        }
    }
}

}  // namespace

std::vector<std::string_view> WrapUtf8(Font* font, std::string_view text, int maxWidth) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        std::string_view line = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        WrapLine(font, line, maxWidth, lines);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace platform::gdi::text
