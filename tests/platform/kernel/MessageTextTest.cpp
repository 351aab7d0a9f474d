// Outside text in messages: short, cut between characters, and without a byte that a terminal
// would take as a command.
#include "kernel/MessageText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::kernel::Excerpt;
using platform::kernel::FileNameExcerpt;

TEST(MessageText, ExcerptsAreShortAndPrintable) {
    EXPECT_EQ(Excerpt("frames 1"), "frames 1");
    EXPECT_EQ(Excerpt(std::string(40, 'a')), std::string(40, 'a'));
    EXPECT_EQ(Excerpt(std::string(41, 'a')), std::string(40, 'a') + "...");
    EXPECT_EQ(Excerpt(std::string("a\x01\x1B[2J\x7F", 7)), "a\\x01\\x1B[2J\\x7F");
    EXPECT_EQ(Excerpt(std::string_view("\0x", 2)), "\\x00x");
    // Not within a character: 13 three-byte characters fill 39 bytes, the 14th is left out.
    std::string kana;
    for (int i = 0; i < 20; ++i) kana += "\xE3\x81\x82";
    EXPECT_EQ(Excerpt(kana), kana.substr(0, 39) + "...");
    // A longer limit, as file names get.
    EXPECT_EQ(Excerpt(std::string(256, 'p'), 256), std::string(256, 'p'));
    EXPECT_EQ(Excerpt(std::string(300, 'p'), 256), std::string(256, 'p') + "...");
}

// The second set of controls, written in UTF-8 as two bytes (U+009B is a terminal's one-byte
// ESC [), is shown byte by byte; the characters around it, and other two-byte ones, stay.
TEST(MessageText, ControlsOfTheSecondSetAreShownAsBytes) {
    EXPECT_EQ(Excerpt("a\xC2\x9B"
                      "2Jb"),
              "a\\xC2\\x9B2Jb");
    EXPECT_EQ(Excerpt("\xC2\x80\xC2\x9F"), "\\xC2\\x80\\xC2\\x9F");
    EXPECT_EQ(Excerpt("\xC2\xA0\xC3\xA9\xC2\x7F"), "\xC2\xA0\xC3\xA9\xC2\\x7F");
    // Cut before the pair, never between its bytes.
    EXPECT_EQ(Excerpt("abc\xC2\x9B", 4), "abc...");
}

TEST(MessageText, FileNamesAreWholeUpTo256Bytes) {
    const std::string name = "/tmp/" + std::string(251, 'n');
    EXPECT_EQ(FileNameExcerpt(name), name);
    EXPECT_EQ(FileNameExcerpt(name + "x"), name + "...");
    EXPECT_EQ(FileNameExcerpt("shot\x1B]0;title\x07.png"), "shot\\x1B]0;title\\x07.png");
}

}  // namespace
