// Font files are read as every other file the platform reads: what stands in a font's place and
// is not a regular file gives no font at once, and a real font file opens through the same reader.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "InChild.h"
#include "TextFixtures.h"
#include "gdi/text/Font.h"

namespace {

namespace fs = std::filesystem;
using platform::gdi::text::Font;
using platform::gdi::text::FontFile;

// Opens path as a font on a FreeType library of its own: 0 no font, 1 a font.
int OpensAsFont(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 2;
    FontFile file;
    file.path = path;
    const bool opened = Font::Open(library, file, -12, 400, false) != nullptr;
    FT_Done_FreeType(library);
    return opened ? 1 : 0;
}

TEST(FontFiles, WhatIsNotARegularFileGivesNoFontWithoutWaiting) {
    const fs::path dir = fs::temp_directory_path() / ("quib-fonts-" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.ttf");
    ASSERT_EQ(mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    for (const std::string path :
         {(dir / "pipe.ttf").string(), (dir / "folder.ttf").string(), std::string("/dev/zero")}) {
        // In a child with a time limit, so that a file that blocks fails the test (-1).
        EXPECT_EQ(quibtest::RunInChild([&] { return OpensAsFont(path); }), 0) << path;
    }
    fs::remove_all(dir);
}

TEST(FontFiles, AnInstalledFontOpensThroughTheReader) {
    Font* dialog = texttest::DialogFont();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpensAsFont(dialog->path()), 1) << dialog->path();
    // The faces read through it draw: the dialog font's letters have their widths.
    EXPECT_GT(dialog->Advance('W'), dialog->Advance('i'));
}

}  // namespace
