// Keys and the mouse on an open popup menu, on the items of the main window's system menu.
#include "user/draw/MenuNavigation.h"

#include <vector>

#include <gtest/gtest.h>

using platform::user::draw::MakeMenuEntry;
using platform::user::draw::MenuEntry;
using platform::user::draw::MenuNavigator;
using platform::user::draw::MenuOutcome;

namespace {

// Windows uses the low four bits of a WM_SYSCOMMAND parameter itself, so an own command needs them
// clear; 16 is the smallest non-zero value that does.
constexpr UINT kAbout = 16;

// As a normal (not minimised, not maximised) overlapped window has it, with the About item.
std::vector<MenuEntry> SystemMenu() {
    // The tests use these positions: 0 is the greyed Restore, 5 and 7 are separators, 6 is Close
    // and 8 is About.
    return {
        MakeMenuEntry(SC_RESTORE, MF_GRAYED, "元のサイズに戻す(&R)"),
        MakeMenuEntry(SC_MOVE, 0, "移動(&M)"),
        MakeMenuEntry(SC_SIZE, 0, "サイズ変更(&S)"),
        MakeMenuEntry(SC_MINIMIZE, 0, "最小化(&N)"),
        MakeMenuEntry(SC_MAXIMIZE, 0, "最大化(&X)"),
        MakeMenuEntry(0, MF_SEPARATOR, ""),
        MakeMenuEntry(SC_CLOSE, 0, "閉じる(&C)\tAlt+F4"),
        MakeMenuEntry(0, MF_SEPARATOR, ""),
        MakeMenuEntry(kAbout, 0, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)..."),
    };
}

// Sends the keys as fresh presses, not repeats, and stops at the first one that ends the menu.
// Only the outcome of the last key sent is returned, so a redraw asked for by an earlier key is
// lost.
MenuOutcome Press(MenuNavigator& nav, const std::vector<UINT>& keys) {
    MenuOutcome last;
    for (UINT vk : keys) {
        last = nav.KeyDown(vk, false);
        if (last.finished) break;
    }
    return last;
}

// A dismissed menu and a chosen item both have finished set; a dismissal is told apart by chosen
// being 0. The -1 in the finishing cases is a filler that isn't compared.
struct KeyCase {
    const char* name;
    std::vector<UINT> keys;
    bool finished;
    UINT chosen;
    int selectedAfter;  // when not finished
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

// Every case gets a new navigator, so it starts with nothing highlighted.
TEST_P(MenuKeys, EndAsExpected) {
    const KeyCase& c = GetParam();
    MenuNavigator nav(SystemMenu());
    MenuOutcome out = Press(nav, c.keys);
    EXPECT_EQ(out.finished, c.finished);
    EXPECT_EQ(out.chosen, c.chosen);
    if (!c.finished) {
        EXPECT_EQ(nav.selected(), c.selectedAfter);
    }
}

// Greyed items can be highlighted but not chosen, while separators are stepped over. Six Downs
// visit 0, 1, 2, 3, 4 and then 6, so Enter picks Close. Up with no highlight goes to row 8, and
// Down from row 8 wraps to the greyed row 0.
INSTANTIATE_TEST_SUITE_P(
    SystemMenu, MenuKeys,
    ::testing::Values(
        KeyCase{"MnemonicPicksAbout", {'A'}, true, kAbout, -1},
        KeyCase{"MnemonicPicksMove", {'M'}, true, SC_MOVE, -1},
        KeyCase{"MnemonicOfGreyedItemOnlyHighlights", {'R'}, false, 0, 0},
        KeyCase{"UnknownLetterDoesNothing", {'Q'}, false, 0, -1},
        KeyCase{"EnterWithNothingHighlighted", {VK_RETURN}, false, 0, -1},
        KeyCase{"EnterOnGreyedItemDoesNothing", {VK_DOWN, VK_RETURN}, false, 0, 0},
        KeyCase{"DownDownEnterMoves", {VK_DOWN, VK_DOWN, VK_RETURN}, true, SC_MOVE, -1},
        KeyCase{"UpWrapsToTheLastItem", {VK_UP, VK_RETURN}, true, kAbout, -1},
        KeyCase{"DownSkipsTheSeparator",
                {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
                true,
                SC_CLOSE,
                -1},
        KeyCase{"UpFromTheEndSkipsTheSeparator", {VK_END, VK_UP, VK_RETURN}, true, SC_CLOSE, -1},
        KeyCase{"DownWrapsToTheFirstItem", {VK_END, VK_DOWN}, false, 0, 0},
        KeyCase{"HomeHighlightsTheFirst", {VK_UP, VK_HOME}, false, 0, 0},
        KeyCase{"EscapeDismisses", {VK_DOWN, VK_DOWN, VK_ESCAPE}, true, 0, -1},
        KeyCase{"AltDismisses", {VK_MENU}, true, 0, -1},
        KeyCase{"F10Dismisses", {VK_F10}, true, 0, -1},
        KeyCase{"ArrowsSidewaysDoNothing", {VK_LEFT, VK_RIGHT, VK_SPACE}, false, 0, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The second argument marks an auto-repeat. Alt may still be held from opening the menu, and its
// repeats would close it at once if they counted as presses.
TEST(MenuKeys, HeldAltRepeatsDoNotDismiss) {
    MenuNavigator nav(SystemMenu());
    EXPECT_FALSE(nav.KeyDown(VK_MENU, true).finished);
    EXPECT_TRUE(nav.KeyDown(VK_MENU, false).finished);
}

// A letter chooses at once only when a single item has it. Two items share A here, whatever its
// case, so each press just moves the highlight between rows 0 and 1. B belongs to one item, but
// that is greyed, so it is highlighted at index 3, counting the separator.
TEST(MenuKeys, SharedMnemonicCyclesInsteadOfChoosing) {
    MenuNavigator nav({MakeMenuEntry(1, 0, "&Apple"), MakeMenuEntry(2, 0, "&avocado"),
                       MakeMenuEntry(0, MF_SEPARATOR, ""), MakeMenuEntry(3, MF_GRAYED, "&Banana")});
    const int expected[] = {0, 1, 0, 1};
    for (int want : expected) {
        MenuOutcome out = nav.KeyDown('A', false);
        EXPECT_FALSE(out.finished);
        EXPECT_EQ(nav.selected(), want);
    }
    EXPECT_FALSE(nav.KeyDown('B', false).finished);
    EXPECT_EQ(nav.selected(), 3);
}

// Down goes from no highlight to row 0, which needs a repaint; Home then finds row 0 already
// highlighted and changes nothing.
TEST(MenuKeys, HighlightChangesAskForARedrawOnlyWhenItMoves) {
    MenuNavigator nav(SystemMenu());
    EXPECT_TRUE(nav.KeyDown(VK_DOWN, false).redraw);
    EXPECT_FALSE(nav.KeyDown(VK_HOME, false).redraw);
}

// Moving onto a separator or off the rows clears the highlight; the previous item does not stay
// lit.
TEST(MenuMouse, PointerHighlightsItemsButNotSeparators) {
    MenuNavigator nav(SystemMenu());
    EXPECT_TRUE(nav.PointerAt(2).redraw);
    EXPECT_EQ(nav.selected(), 2);
    nav.PointerAt(5);
    EXPECT_EQ(nav.selected(), -1);
    nav.PointerAt(8);
    nav.PointerAt(-1);
    EXPECT_EQ(nav.selected(), -1);
}

// The first argument says whether the pointer is inside the menu, the second which row it is on.
// The press leaves the menu open and the release makes the choice.
TEST(MenuMouse, ReleaseOverAnEnabledItemChoosesIt) {
    MenuNavigator nav(SystemMenu());
    EXPECT_FALSE(nav.ButtonDown(true, 8).finished);
    MenuOutcome out = nav.ButtonUp(true, 8);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.chosen, kAbout);
}

// Unlike a press, a release outside doesn't dismiss the menu. That matters when the button that
// opened the menu is let go away from it.
TEST(MenuMouse, ReleaseOverGreyedItemSeparatorOrOutsideKeepsTheMenuOpen) {
    MenuNavigator nav(SystemMenu());
    EXPECT_FALSE(nav.ButtonUp(true, 0).finished);
    EXPECT_FALSE(nav.ButtonUp(true, 5).finished);
    EXPECT_FALSE(nav.ButtonUp(false, -1).finished);
}

TEST(MenuMouse, PressOutsideDismisses) {
    MenuNavigator nav(SystemMenu());
    MenuOutcome out = nav.ButtonDown(false, -1);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.chosen, 0u);
}

// The tab splits off the accelerator, while the label keeps its "&" mark. The mnemonic is stored
// in upper case, so "&lower" gives L, and it is 0 when no character is marked. A greyed item is
// selectable but not choosable; a separator is not even selectable.
TEST(MenuEntries, SplitLabelAcceleratorAndMnemonic) {
    MenuEntry close = MakeMenuEntry(SC_CLOSE, 0, "閉じる(&C)\tAlt+F4");
    EXPECT_EQ(close.label, "閉じる(&C)");
    EXPECT_EQ(close.accelerator, "Alt+F4");
    EXPECT_EQ(close.mnemonic, U'C');
    EXPECT_TRUE(close.Choosable());

    MenuEntry about = MakeMenuEntry(kAbout, 0, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    EXPECT_EQ(about.mnemonic, U'A');
    EXPECT_TRUE(about.accelerator.empty());

    EXPECT_EQ(MakeMenuEntry(1, 0, "&lower").mnemonic, U'L');
    EXPECT_EQ(MakeMenuEntry(1, 0, "no mnemonic").mnemonic, 0u);

    MenuEntry greyed = MakeMenuEntry(SC_RESTORE, MF_GRAYED, "元のサイズに戻す(&R)");
    EXPECT_TRUE(greyed.Selectable());
    EXPECT_FALSE(greyed.Choosable());

    MenuEntry separator = MakeMenuEntry(0, MF_SEPARATOR, "");
    EXPECT_FALSE(separator.Selectable());
}

}  // namespace
