// Where DrawText's lines and underline go, without a device context.
#include "gdi/text/TextLayout.h"

#include <gtest/gtest.h>

#include "TextFixtures.h"

namespace {

using platform::gdi::text::LayOutText;
using platform::gdi::text::MeasureUtf8;

TEST(TextLayout, UnderlineFollowsItsCharacterOntoALaterLine) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    ASSERT_NE(f, nullptr);
    // The rectangle is one pixel wider than "Sorvel", so everything after the space has to move to
    // later lines. It starts away from the origin to show that positions include its corner.
    const RECT rect{10, 20, 10 + MeasureUtf8(f, "Sorvel").cx + 1, 100};
    const auto layout = LayOutText(f, "Sorvel ﾊﾞｰｼﾞｮﾝ(&A)", rect, DT_WORDBREAK);
    EXPECT_EQ(layout.shown, "Sorvel ﾊﾞｰｼﾞｮﾝ(A)");
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_EQ(layout.Line(layout.lines[0]), "Sorvel");
    EXPECT_EQ(layout.lines[0].underlineWidth, 0);
    // The kana may wrap further, so the number of lines is left open and the letter is looked up
    // on the last one.
    const auto& last = layout.lines.back();
    const std::string_view text = layout.Line(last);
    const std::size_t a = text.find('A');
    ASSERT_NE(a, std::string_view::npos);
    EXPECT_EQ(last.y, 20 + static_cast<int>(layout.lines.size() - 1) * f->metrics().height);
    // The underline is measured from the start of its own line, not from the start of the whole
    // text.
    EXPECT_EQ(last.underlineX, 10 + MeasureUtf8(f, text.substr(0, a)).cx);
    EXPECT_EQ(last.underlineWidth, f->Advance(U'A'));
    EXPECT_EQ(layout.textHeight, static_cast<int>(layout.lines.size()) * f->metrics().height);
}

TEST(TextLayout, AlignsASingleLineInsideTheRectangle) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    ASSERT_NE(f, nullptr);
    // The rectangle is 100 wide and 40 high, which is where those numbers in the table come from.
    const RECT rect{100, 50, 200, 90};
    const int w = MeasureUtf8(f, "情報").cx, h = f->metrics().height;
    const struct {
        UINT format;
        int x, y;
    } cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 100, 50},
        {DT_RIGHT | DT_SINGLELINE, 200 - w, 50},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 100 + (100 - w) / 2, 50 + (40 - h) / 2},
        {DT_BOTTOM | DT_SINGLELINE, 100, 90 - h},
        {DT_VCENTER, 100, 50},  // vertical placement needs a single line
    };
    for (const auto& c : cases) {
        const auto layout = LayOutText(f, "情報", rect, c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].x, c.x) << std::hex << c.format;
        EXPECT_EQ(layout.lines[0].y, c.y) << std::hex << c.format;
        // The bottom counts from the top of the rectangle, 50. At the bottom edge that gives 90 -
        // 50 = 40, whatever the line height.
        EXPECT_EQ(layout.drawnBottom, c.y + h - 50) << std::hex << c.format;
    }
}

TEST(TextLayout, SingleLineIgnoresNewlinesAndWordBreak) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    // A width of 1 would break the text at once if DT_WORDBREAK still counted. The newline neither
    // ends the line nor takes up room.
    const auto layout = LayOutText(f, "a b\nc", RECT{0, 0, 1, 1}, DT_SINGLELINE | DT_WORDBREAK);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].width, MeasureUtf8(f, "a bc").cx);
}

}  // namespace
