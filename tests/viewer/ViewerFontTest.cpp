// Without the Japanese font the warning says why the Japanese shows as boxes, and the windows
// keep their layout: a stand-in face is shaped like the missing one, not taken as it comes.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;

namespace {

constexpr const char* kSteps =
    "frames 1\n"
    "capture-client main.png\n"
    "syscommand 61696\n"  // SC_KEYMENU: the system menu
    "capture-window menu.png\n"
    "key ESCAPE tap\n"
    "syscommand 16\n"  // the About box
    "capture-active about.png\n"
    "key ESCAPE tap\n"
    "frames 1\n";

struct Sizes {
    Picture main, menu, about;
};

Sizes RunWithFonts(const Settings& env, std::string* err = nullptr) {
    const Outcome o = RunViewer(Launch{kSteps, {}, env});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    if (err) *err = o.err;
    Sizes s{ReadPng(o.folder + "/main.png"), ReadPng(o.folder + "/menu.png"),
            ReadPng(o.folder + "/about.png")};
    std::filesystem::remove_all(o.folder);
    return s;
}

struct FontSetup {
    const char* name;
    const char* config;  // fontconfig's configuration; CACHE stands for a folder of the test's
};

// The machine's own configuration without the IPA fonts, and DejaVu alone without any of
// fontconfig's usual rules (where a family's name may match a mathematical face).
constexpr FontSetup kSetups[] = {
    {"SystemFontsWithoutIpa",
     "<?xml version=\"1.0\"?><fontconfig>"
     "<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>"
     "<selectfont><rejectfont>"
     "<pattern><patelt name=\"family\"><string>IPAPGothic</string></patelt></pattern>"
     "<pattern><patelt name=\"family\"><string>IPAGothic</string></patelt></pattern>"
     "</rejectfont></selectfont><cachedir>CACHE</cachedir></fontconfig>"},
    {"DejaVuAlone",
     "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
     "<cachedir>CACHE</cachedir></fontconfig>"},
};

class WithoutJapaneseFont : public ::testing::TestWithParam<FontSetup> {};

TEST_P(WithoutJapaneseFont, WindowsKeepTheirLayout) {
    if (!std::filesystem::is_directory("/usr/share/fonts/truetype/dejavu"))
        GTEST_SKIP() << "no DejaVu fonts";
    const Sizes usual = RunWithFonts({});
    ASSERT_GT(usual.main.width, 0);

    const std::string folder = NewFolder();
    std::string config = GetParam().config;
    config.replace(config.find("CACHE"), 5, folder + "/cache");
    const std::string file = folder + "/fonts.conf";
    std::ofstream(file) << config;
    std::string err;
    const Sizes fallback = RunWithFonts({{"FONTCONFIG_FILE", file}}, &err);
    std::filesystem::remove_all(folder);

    EXPECT_NE(err.find("no installed font has Japanese glyphs"), std::string::npos) << err;
    auto near = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    for (auto [what, got, want] : {std::tuple{"main window", &fallback.main, &usual.main},
                                   std::tuple{"menu", &fallback.menu, &usual.menu},
                                   std::tuple{"About box", &fallback.about, &usual.about}}) {
        EXPECT_TRUE(near(got->width, want->width) && near(got->height, want->height))
            << what << " " << got->width << " x " << got->height << ", usually " << want->width
            << " x " << want->height;
    }
    EXPECT_EQ(usual.main.width, 481);
    EXPECT_EQ(usual.main.height, 330);
}

INSTANTIATE_TEST_SUITE_P(Fonts, WithoutJapaneseFont, ::testing::ValuesIn(kSetups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
