// Breaking message texts into lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextFixtures.h"

namespace {

using platform::gdi::text::CanBreakBetween;
using platform::gdi::text::MeasureUtf8;
using platform::gdi::text::WrapUtf8;

// Taking the limit from a measured text keeps pixel counts out of the table, so the cases speak of
// what fits and not of glyph widths.
struct WrapCase {
    const char* name;
    const char* text;
    const char* widthOf;  // the line width is the measured width of this text; null: no limit
    std::vector<std::string> lines;
};

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, BreaksWhereTheRulesAllow) {
    const WrapCase& c = GetParam();
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    // Zero stands for no limit, in which case only newlines end a line.
    const int width = c.widthOf ? MeasureUtf8(font, c.widthOf).cx : 0;
    const auto views = WrapUtf8(font, c.text, width);
    // The views are copied into strings so that they can be compared with the expected lines.
    std::vector<std::string> lines(views.begin(), views.end());
    EXPECT_EQ(lines, c.lines) << "width " << width;
    for (const std::string& line : lines) {
        // A single character that is wider than the limit can't be split, so only lines of two or
        // more have to fit.
        if (width > 0 && platform::gdi::text::CountCodePoints(line) > 1) {
            EXPECT_LE(MeasureUtf8(font, line).cx, width) << line;
        }
    }
}

// A break goes back to the last place the rules allow. In NoBreakBeforeFullStop two kanji fit, but
// the full stop may not begin a line, so the second kanji moves down with it and the first stays
// alone. Only a word with no such place, as in LongWordIsCut, is cut where the width runs out.
// Spaces at a break belong to neither line.
INSTANTIATE_TEST_SUITE_P(
    Table, WordWrap,
    ::testing::Values(
        WrapCase{"Empty", "", nullptr, {""}},
        WrapCase{"NewlinesOnly", "a\nb\r\nc", nullptr, {"a", "b", "c"}},
        WrapCase{"TrailingNewlineEndsAnEmptyLine", "a\n", nullptr, {"a", ""}},
        WrapCase{"NoLimitKeepsSpaces", "Quib Version 1.0", nullptr, {"Quib Version 1.0"}},
        WrapCase{"FitsExactly", "Quib Version 1.0", "Quib Version 1.0", {"Quib Version 1.0"}},
        WrapCase{"BreaksAtTheLastSpaceThatFits",
                 "Quib Version 1.0",
                 "Quib Version 1",
                 {"Quib Version", "1.0"}},
        WrapCase{"RunOfSpacesIsDropped",
                 "DirectDraw    Error",
                 "DirectDraw Er",
                 {"DirectDraw", "Error"}},
        WrapCase{"LongWordIsCut", "DDERR_SURFACELOST", "DDERR_SURF", {"DDERR_SURF", "ACELOST"}},
        WrapCase{"BetweenKanji", "情報情報情報", "情報情", {"情報情", "報情報"}},
        // "ﾊﾞ" fits, but neither "ﾞ" nor "ｰ" may begin a line: the break falls before "ﾊ".
        WrapCase{"LatinThenKana",
                 "Sorvel のﾊﾞｰｼﾞｮﾝ情報",
                 "Sorvel のﾊﾞ",
                 {"Sorvel の", "ﾊﾞｰｼﾞｮﾝ情", "報"}},
        WrapCase{"SoundMarkStaysWithItsKana", "ﾊﾞｰｼﾞｮﾝ", "ﾊﾞｰｼ", {"ﾊﾞｰ", "ｼﾞｮﾝ"}},
        WrapCase{"IdeographicSpaceIsDroppedAtABreak",
                 "足りません　スクリーン",
                 "足りません",
                 {"足りません", "スクリーン"}},
        WrapCase{"NoBreakBeforeFullStop", "情報。情報", "情報", {"情", "報。", "情報"}},
        WrapCase{"FullWidthSpaceBetweenPhrases",
                 "DirectDraw Error "
                 "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください",
                 "DirectDraw Error －ビデオメモリが",
                 {"DirectDraw Error －ビデオメモリが", "足りません　スクリーンの解像度や",
                  "色数を下げてみてください"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordWrap, LinesAreViewsIntoTheText) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    // The string is a named variable because the returned lines point into it and are valid only
    // as long as it lives.
    const std::string text = "情報 abc\nxyz";
    for (std::string_view line : WrapUtf8(font, text, MeasureUtf8(font, "情報").cx)) {
        EXPECT_GE(line.data(), text.data());
        EXPECT_LE(line.data() + line.size(), text.data() + text.size());
    }
}

// The order matters: a would end one line and b would begin the next.
struct BreakCase {
    char32_t a, b;
    bool allowed;
};

class BreakOpportunities : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakOpportunities, FollowTheLineStartAndEndRules) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(CanBreakBetween(c.a, c.b), c.allowed)
        << std::hex << static_cast<unsigned>(c.a) << " " << static_cast<unsigned>(c.b);
}

// Sound marks, the long vowel mark, small kana, full stops and closing brackets may not begin a
// line, and opening brackets may not end one. The bracket rows show the direction: a break before
// "(" is fine, one after it is not. Two Latin letters stay together, while a kanji can be parted
// from a letter on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, BreakOpportunities,
    ::testing::Values(BreakCase{U'a', U'b', false}, BreakCase{U'情', U'報', true},
                      BreakCase{U'a', U'情', true}, BreakCase{U'情', U'a', true},
                      BreakCase{U'ﾊ', U'ﾞ', false}, BreakCase{U'ﾊ', U'ｰ', false},
                      BreakCase{U'ｼ', U'ｮ', false}, BreakCase{U'ﾝ', U'情', true},
                      BreakCase{U'情', U'。', false}, BreakCase{U'「', U'情', false},
                      BreakCase{U'情', U'(', true}, BreakCase{U'(', U'A', false},
                      BreakCase{U'報', U')', false}));

}  // namespace
