// Where menu rows, menus and message-box parts go, with a fixed-width stand-in for the font.
#include <gtest/gtest.h>

#include "user/draw/MenuLayout.h"
#include "user/draw/MenuPopup.h"
#include "user/draw/MessageBoxLayout.h"

namespace draw = platform::user::draw;

namespace {

// Seven pixels a byte: enough to tell widths apart.
int FixedWidth(const std::string& s) { return static_cast<int>(s.size()) * 7; }

// Four rows the tests below refer to by index: 0 is plain, 1 the separator, 2 the one with an
// accelerator after the tab, 3 the longest label. Reordering them breaks those checks.
std::vector<draw::MenuEntry> Entries() {
    return {draw::MakeMenuEntry(1, 0, "&Move"), draw::MakeMenuEntry(0, MF_SEPARATOR, ""),
            draw::MakeMenuEntry(2, 0, "&Close\tAlt+F4"),
            draw::MakeMenuEntry(3, 0, "A &longer label")};
}

// The rows must tile the space inside the frame: each starts where the one before it ends and
// spans the full inner width. The hit test further down depends on this, as a gap between rows
// would belong to no item.
TEST(MenuLayout, RowsFollowEachOtherInsideTheFrame) {
    draw::MenuGeometry g = draw::LayOutMenu(Entries(), FixedWidth, 13);
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.rows[0].top, draw::kMenuFrame);
    for (std::size_t i = 1; i < g.rows.size(); ++i) EXPECT_EQ(g.rows[i].top, g.rows[i - 1].bottom);
    EXPECT_EQ(g.rows[1].bottom - g.rows[1].top, draw::kMenuSeparatorHeight);
    EXPECT_EQ(g.rows[0].bottom - g.rows[0].top, 18);  // the line and some air
    EXPECT_EQ(g.size.cy, g.rows.back().bottom + draw::kMenuFrame);
    for (const RECT& r : g.rows) {
        EXPECT_EQ(r.left, draw::kMenuFrame);
        EXPECT_EQ(r.right, g.size.cx - draw::kMenuFrame);
    }
}

// The widest label and the widest accelerator come from different rows here: "A longer label" from
// row 3 gives 14 * 7 = 98, "Alt+F4" from row 2 gives 6 * 7 = 42. Each column is therefore sized on
// its own, not from the widest single row.
TEST(MenuLayout, ColumnsFitTheWidestLabelAndAccelerator) {
    draw::MenuGeometry g = draw::LayOutMenu(Entries(), FixedWidth, 13);
    const int widestLabel = FixedWidth("A longer label");  // prefix removed
    const int accelerator = FixedWidth("Alt+F4");
    EXPECT_EQ(g.labelLeft, draw::kMenuFrame + draw::kMenuCheckColumn);
    EXPECT_EQ(g.acceleratorRight,
              g.labelLeft + widestLabel + draw::kMenuAcceleratorGap + accelerator);
    EXPECT_EQ(g.size.cx, g.acceleratorRight + draw::kMenuArrowColumn + draw::kMenuFrame);
}

// The doubled ampersand stands for one literal "&" that takes up width, so the label measures 5 *
// 7 = 35. With no accelerator in the menu, neither the gap nor a second column is added.
TEST(MenuLayout, NoAcceleratorsNoGap) {
    draw::MenuGeometry g = draw::LayOutMenu({draw::MakeMenuEntry(1, 0, "&&Both")}, FixedWidth, 13);
    EXPECT_EQ(g.acceleratorRight, g.labelLeft + FixedWidth("&Both"));
}

TEST(MenuLayout, SmallFontsStillGetTheMinimumRowHeight) {
    draw::MenuGeometry g = draw::LayOutMenu(Entries(), FixedWidth, 8);
    EXPECT_EQ(g.rows[0].bottom - g.rows[0].top, draw::kMenuMinimumItemHeight);
}

// A row owns its top line but not its bottom line, so the shared edge of rows 0 and 1 belongs to
// row 1. A separator still reports its index; refusing to highlight it is left to the navigation.
TEST(MenuLayout, RowAtFindsRowsAndNotTheFrame) {
    draw::MenuGeometry g = draw::LayOutMenu(Entries(), FixedWidth, 13);
    EXPECT_EQ(draw::RowAt(g, POINT{1, 1}), -1);
    EXPECT_EQ(draw::RowAt(g, POINT{10, g.rows[0].top}), 0);
    EXPECT_EQ(draw::RowAt(g, POINT{10, g.rows[1].top}), 1);
    EXPECT_EQ(draw::RowAt(g, POINT{10, g.rows[3].bottom - 1}), 3);
    EXPECT_EQ(draw::RowAt(g, POINT{10, g.rows[3].bottom}), -1);
    EXPECT_EQ(draw::RowAt(g, POINT{g.size.cx - 1, g.rows[0].top}), -1);
}

// A menu of the given size asked for at one point, and the top-left corner it should end up with.
struct PlaceCase {
    POINT asked;
    SIZE size;
    POINT placed;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.size.cx << "x" << c.size.cy << " at " << c.asked.x << "," << c.asked.y;
}

class MenuPlacement : public ::testing::TestWithParam<PlaceCase> {};

// The screen is fixed at 1024 x 768, which the numbers in the cases rely on.
TEST_P(MenuPlacement, StaysOnTheScreen) {
    const PlaceCase& c = GetParam();
    POINT p = draw::PlaceMenu(c.size, c.asked.x, c.asked.y, 1024, 768);
    EXPECT_EQ(p.x, c.placed.x);
    EXPECT_EQ(p.y, c.placed.y);
}

// The two axes are settled separately. At x 900 a width of 200 would reach 1100, so the menu flips
// to 900 - 200 = 700; at y 700 it flips to 700 - 150 = 550. Ending exactly on 1024 or 768 still
// counts as fitting. A menu wider than the screen would flip to 100 - 2000, so it is held at 0
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPlacement,
    ::testing::Values(PlaceCase{{100, 100}, {200, 150}, {100, 100}},  // fits
                      PlaceCase{{900, 100}, {200, 150}, {700, 100}},  // opens leftwards
                      PlaceCase{{100, 700}, {200, 150}, {100, 550}},  // opens upwards
                      PlaceCase{{824, 618}, {200, 150}, {824, 618}},  // just fits
                      PlaceCase{{-40, -5}, {200, 150}, {0, 0}},
                      PlaceCase{{100, 100}, {2000, 150}, {0, 100}}));

TEST(MessageBoxLayout, IconLeftTextBesideButtonCentredBelow) {
    draw::MessageBoxInput in;
    in.hasIcon = true;
    in.text = SIZE{300, 13};
    in.button = SIZE{88, 23};
    draw::MessageBoxGeometry g = draw::LayOutMessageBox(in);
    EXPECT_EQ(g.icon.left, draw::kBoxMargin);
    EXPECT_EQ(g.icon.top, draw::kBoxMargin);
    EXPECT_EQ(g.icon.right - g.icon.left, 32);
    EXPECT_EQ(g.text.left, g.icon.right + draw::kBoxIconGap);
    EXPECT_EQ(g.text.right - g.text.left, 300);
    // One line sits at the icon's middle.
    EXPECT_EQ(g.text.top, draw::kBoxMargin + (32 - 13) / 2);
    EXPECT_EQ(g.client.cx, g.text.right + draw::kBoxTextTrail);
    EXPECT_EQ(g.button.top, g.icon.bottom + draw::kBoxButtonGap);
    EXPECT_EQ(g.button.left, (g.client.cx - 88) / 2);
    EXPECT_EQ(g.client.cy, g.button.bottom + draw::kBoxMargin);
}

// Text of 65 pixels is taller than the 32-pixel icon, so it starts at the margin instead of being
// centred on the icon, and the button is placed from the bottom of the text.
TEST(MessageBoxLayout, TallTextPushesTheButtonDown) {
    draw::MessageBoxInput in;
    in.hasIcon = true;
    in.text = SIZE{400, 65};
    in.button = SIZE{88, 23};
    draw::MessageBoxGeometry g = draw::LayOutMessageBox(in);
    EXPECT_EQ(g.text.top, draw::kBoxMargin);
    EXPECT_EQ(g.button.top, g.text.bottom + draw::kBoxButtonGap);
}

// Without an icon the text starts at the margin. The client is as wide as its most demanding part:
// the button with both margins at first, then the caption once that is set to 200.
TEST(MessageBoxLayout, ShortTextStillFitsTheButtonAndTheCaption) {
    draw::MessageBoxInput in;
    in.text = SIZE{10, 13};
    in.button = SIZE{88, 23};
    draw::MessageBoxGeometry g = draw::LayOutMessageBox(in);
    EXPECT_EQ(g.text.left, draw::kBoxMargin);
    EXPECT_EQ(g.client.cx, 88 + 2 * draw::kBoxMargin);
    in.captionWidth = 200;
    EXPECT_EQ(draw::LayOutMessageBox(in).client.cx, 200 + draw::kBoxCaptionRoom);
}

// The limit is capped at 480 on a wide screen, shrinks on a narrow one and never falls under 120
// here, even though that is wider than the 90-pixel screen asked about.
TEST(MessageBoxLayout, TextLimitFollowsNarrowScreens) {
    EXPECT_EQ(draw::MessageBoxTextLimit(1280), 480);
    EXPECT_EQ(draw::MessageBoxTextLimit(600), 400);
    EXPECT_EQ(draw::MessageBoxTextLimit(90), 120);
}

}  // namespace
