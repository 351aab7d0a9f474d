// The desktop's scale: from QUIB_SCALE, GDK_SCALE or Xft.dpi.
#include "backend/DesktopScale.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::backend::ChooseScale;

struct ScaleCase {
    const char* quib;
    const char* gdk;
    const char* dpi;
    int scale;
    bool warns;
};

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, FollowsTheFirstSourceThatSaysSomething) {
    const ScaleCase& c = GetParam();
    const auto choice = ChooseScale(c.quib, c.gdk, c.dpi);
    EXPECT_EQ(choice.scale, c.scale);
    EXPECT_EQ(!choice.warning.empty(), c.warns) << choice.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scale,
    ::testing::Values(
        ScaleCase{nullptr, nullptr, nullptr, 1, false}, ScaleCase{"", "", "", 1, false},
        ScaleCase{"2", "3", "288", 2, false}, ScaleCase{nullptr, "3", "96", 3, false},
        ScaleCase{"", "2", nullptr, 2, false}, ScaleCase{nullptr, nullptr, "96", 1, false},
        ScaleCase{nullptr, nullptr, "120", 1, false},
        ScaleCase{nullptr, nullptr, "144", 1, false},  // 1.5 counts as 1
        ScaleCase{nullptr, nullptr, "145", 2, false}, ScaleCase{nullptr, nullptr, "192", 2, false},
        ScaleCase{nullptr, nullptr, "191.5", 2, false},
        ScaleCase{nullptr, nullptr, "240", 2, false},  // 2.5: halves round down
        ScaleCase{nullptr, nullptr, "288", 3, false}, ScaleCase{nullptr, nullptr, "40", 1, false},
        ScaleCase{nullptr, nullptr, "dpi", 1, false}, ScaleCase{nullptr, nullptr, "9600", 8, false},
        // An unusable QUIB_SCALE or GDK_SCALE is said and passed over.
        ScaleCase{"0", nullptr, "192", 2, true}, ScaleCase{"1.5", "2", nullptr, 2, true},
        ScaleCase{"9", nullptr, nullptr, 1, true}, ScaleCase{"two", nullptr, nullptr, 1, true},
        ScaleCase{nullptr, "0", "192", 2, true}, ScaleCase{nullptr, "2x", nullptr, 1, true},
        // GDK_SCALE is not looked at after a usable QUIB_SCALE.
        ScaleCase{"3", "1.5", nullptr, 3, false},
        // The largest scale each source may give, beside the smallest it may not.
        ScaleCase{"8", "2", nullptr, 8, false}, ScaleCase{"1", "3", nullptr, 1, false},
        ScaleCase{nullptr, "8", "96", 8, false}, ScaleCase{nullptr, "9", "192", 2, true},
        ScaleCase{"-1", nullptr, nullptr, 1, true}, ScaleCase{nullptr, nullptr, "768", 8, false},
        ScaleCase{nullptr, nullptr, "816", 8, false},
        ScaleCase{nullptr, nullptr, "1e9", 8, false}));

// Each setting passed over is said in a line of its own, with the scale used instead.
TEST(Scale, EachSettingPassedOverIsSaidWithTheScaleUsed) {
    EXPECT_EQ(ChooseScale(" 3", nullptr, "192").warning,
              "quib: ignoring QUIB_SCALE=' 3': not a whole number from 1 to 8; using 2");
    EXPECT_EQ(ChooseScale(nullptr, "1.5", nullptr).warning,
              "quib: ignoring GDK_SCALE='1.5': not a whole number from 1 to 8; using 1");
    EXPECT_EQ(ChooseScale("+2", "3 ", "288").warning,
              "quib: ignoring QUIB_SCALE='+2': not a whole number from 1 to 8; using 3\n"
              "quib: ignoring GDK_SCALE='3 ': not a whole number from 1 to 8; using 3");
}

// A screen coordinate belongs to the block that holds it, left of and above the origin too.
TEST(ScreenToLayer, RoundsDownOnBothSidesOfTheOrigin) {
    using platform::backend::ScreenToLayer;
    const struct {
        int screen, scale, layer;
    } cases[] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1},   {-1, 2, -1}, {-2, 2, -1},
                 {-3, 2, -2}, {-4, 2, -2}, {-5, 3, -2}, {-6, 3, -2}, {7, 1, 7},
                 {-7, 1, -7}, {-9, 8, -2}, {-8, 8, -1}, {15, 8, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenToLayer(c.screen, c.scale), c.layer) << c.screen << " at " << c.scale;
}

TEST(XftDpi, IsReadFromTheResourceDatabase) {
    using platform::backend::XftDpiOf;
    EXPECT_EQ(XftDpiOf("Xft.dpi:\t192\n"), "192");
    EXPECT_EQ(XftDpiOf("Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:  144.5 \nXft.hinting:\t1\n"),
              "144.5");
    EXPECT_EQ(XftDpiOf("Xft.dpi:\t120"), "120") << "the last line needs no newline";
    EXPECT_EQ(XftDpiOf("Xft.dpi:\t192\r\nXft.rgba:\trgb\r\n"), "192") << "CR LF line ends";
    EXPECT_EQ(XftDpiOf("Xft.dpix:\t192\n*dpi:\t192\n"), "");
    EXPECT_EQ(XftDpiOf(""), "");
    EXPECT_EQ(XftDpiOf(nullptr), "");
}

}  // namespace
