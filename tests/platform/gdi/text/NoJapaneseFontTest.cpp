// A machine whose fonts have no Japanese: text still draws, with the best face there is, and
// the program says once why the Japanese shows as boxes. Its own executable, because the font
// configuration is read once per process.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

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
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(dir);

    ASSERT_NE(font, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(font->coversJapanese());
    EXPECT_EQ(font->GlyphIndex(U'情'), 0u);
    EXPECT_NE(font->GlyphIndex(U'Q'), 0u);
    EXPECT_GT(font->metrics().height, 0);
    const auto first = said.find("Japanese");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("quib:", said.find("quib:") + 1), std::string::npos)
        << "said more than once: " << said;
}

}  // namespace
