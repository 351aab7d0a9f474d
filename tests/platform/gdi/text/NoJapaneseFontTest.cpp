// A machine whose fonts have no Japanese: text still draws, with an ordinary text face standing
// in for the missing twin and shaped like it, so that dialogs keep their layout, and the
// program says once why the Japanese shows as boxes. Its own executable, because the font
// configuration is read once per process. The fonts are DejaVu's alone, without fontconfig's
// usual aliases: the family names then match whatever they match, a mathematical face too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gdi/text/DialogUnits.h"
#include "gdi/text/Font.h"

namespace {

constexpr const char* kLatinFonts = "/usr/share/fonts/truetype/dejavu";

TEST(NoJapaneseFont, BestFaceIsUsedAndTheLackReportedOnce) {
    if (!std::filesystem::is_directory(kLatinFonts)) GTEST_SKIP() << kLatinFonts << " missing";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quib-text-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    const auto conf = dir / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << kLatinFonts
                        << "</dir><cachedir>" << (dir / "cache").string()
                        << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);

    testing::internal::CaptureStderr();
    platform::gdi::text::FontKey key;
    key.face = "ＭＳ Ｐゴシック";
    key.pointSize = 9;
    platform::gdi::text::Font* font = platform::gdi::text::GetFont(key);
    key.face = "MS Gothic";
    platform::gdi::text::Font* other = platform::gdi::text::GetFont(key);
    key.face = "";  // the interface font of menus
    key.pointSize = 0;
    platform::gdi::text::Font* menu = platform::gdi::text::GetFont(key);
    const SIZE dialog = platform::gdi::text::DialogBaseUnitsFor("ＭＳ Ｐゴシック", 9);
    const SIZE fixed = platform::gdi::text::DialogBaseUnitsFor("MS Gothic", 9);
    const SIZE larger = platform::gdi::text::DialogBaseUnitsFor("ＭＳ Ｐゴシック", 12);
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(dir);

    ASSERT_NE(font, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(font->coversJapanese());
    EXPECT_EQ(font->GlyphIndex(U'情'), 0u);
    EXPECT_NE(font->GlyphIndex(U'Q'), 0u);
    for (platform::gdi::text::Font* f : {font, other, menu}) {
        EXPECT_TRUE(f->IsTextFace()) << f->family() << " is no text face";
        EXPECT_TRUE(f->standsIn()) << f->family();
        // No taller than the twin's 13 pixel cell at 9 pt, and still a readable size.
        EXPECT_LE(f->metrics().height, 13) << f->family();
        EXPECT_GE(f->emPixels(), 9) << f->family();
    }
    // The dialog base units the IPA fonts give at 9 pt (DialogUnitsTest measures them), so the
    // main window stays 481 x 330 and the About box 411 x 89.
    EXPECT_EQ(dialog.cx, 7);
    EXPECT_EQ(dialog.cy, 13);
    EXPECT_EQ(fixed.cx, 6);
    EXPECT_EQ(fixed.cy, 13);
    // At 12 pt the IPA font's hinted advances average 10 px: the design gives within one of it.
    EXPECT_GE(larger.cx, 9);
    EXPECT_LE(larger.cx, 10);
    EXPECT_EQ(larger.cy, 17);
    const auto first = said.find("Japanese");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("quib:", said.find("quib:") + 1), std::string::npos)
        << "said more than once: " << said;
}

}  // namespace
