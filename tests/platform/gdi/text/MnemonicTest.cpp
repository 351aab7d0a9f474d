/*
 * Runs ParseMnemonic over a table of captions and checks the text left once the prefixes are gone,
 * the place of the underline and the key. Each row becomes one test, named by its first field. The
 * place is checked both in bytes and in characters, because the two part as soon as Japanese text
 * stands before the mark.
 */
#include "gdi/text/Mnemonic.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::gdi::text::ParseMnemonic;

struct MnemonicCase {
    const char* name;
    const char* source;
    const char* shown;
    // Offset and length count UTF-8 bytes of the shown text, while the index counts characters. In
    // AboutItem 8 one-byte and 10 three-byte characters come before the A: offset 8 + 30 = 38,
    // index 18.
    int underlineOffset;  // -1: nothing underlined
    int underlineLength;
    int underlineIndex;
    char32_t key;
};

class Mnemonics : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonics, StripPrefixesAndMarkTheMnemonic) {
    const MnemonicCase& c = GetParam();
    const auto parsed = ParseMnemonic(c.source);
    EXPECT_EQ(parsed.text, c.shown);
    // Rows without a mark do not have their length and index checked.
    if (c.underlineOffset < 0) {
        EXPECT_FALSE(parsed.hasUnderline());
        EXPECT_EQ(parsed.key, 0u);
    } else {
        ASSERT_TRUE(parsed.hasUnderline());
        EXPECT_EQ(parsed.underlineOffset, static_cast<std::size_t>(c.underlineOffset));
        EXPECT_EQ(parsed.underlineLength, static_cast<std::size_t>(c.underlineLength));
        EXPECT_EQ(parsed.underlineIndex, static_cast<std::size_t>(c.underlineIndex));
        EXPECT_EQ(parsed.key, c.key);
    }
}

// Pairs are taken from the left: in "&&&x" the first two give a literal ampersand and the third
// marks the x, at offset 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Mnemonics,
    ::testing::Values(MnemonicCase{"Parenthesised", "(&A)", "(A)", 1, 1, 1, U'A'},
                      MnemonicCase{"DoubledIsLiteral", "&&", "&", -1, 0, 0, 0},
                      MnemonicCase{"TrailingAmpersandDropped", "OK&", "OK", -1, 0, 0, 0},
                      MnemonicCase{"NoPrefix", "Quib Version 1.0", "Quib Version 1.0", -1, 0, 0, 0},
                      MnemonicCase{"Empty", "", "", -1, 0, 0, 0},
                      MnemonicCase{"AboutItem", "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...",
                                   "Sorvel のﾊﾞｰｼﾞｮﾝ情報(A)...", 38, 1, 18, U'A'},
                      MnemonicCase{"MultiByteCharacter", "&情報", "情報", 0, 3, 0, 0x60C5},
                      MnemonicCase{"LiteralThenMarked", "&&&x", "&x", 1, 1, 1, U'x'},
                      MnemonicCase{"LastMarkWins", "&a&b", "ab", 1, 1, 1, U'b'},
                      MnemonicCase{"LiteralBeforeText", "Save && &Quit", "Save & Quit", 7, 1, 7,
                                   U'Q'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
