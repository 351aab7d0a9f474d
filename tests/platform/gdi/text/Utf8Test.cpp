/*
 * Runs a table of well-formed and malformed byte strings through the UTF-8 decoder. Each string is
 * decoded from start to end, with the decoder itself moving the position on, and the result is
 * checked against the expected code points and against CountCodePoints.
 */
#include "gdi/text/Utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::gdi::text::DecodeUtf8;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, YieldsTheCodePointsAndResynchronises) {
    const DecodeCase& c = GetParam();
    std::vector<char32_t> got;
    for (std::size_t pos = 0; pos < c.bytes.size();) {
        const std::size_t before = pos;
        got.push_back(DecodeUtf8(c.bytes, pos));
        // A call that consumed nothing would keep this loop running for ever, so the test stops
        // there.
        ASSERT_GT(pos, before);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(platform::gdi::text::CountCodePoints(c.bytes), c.expected.size());
}

// Malformed input costs one U+FFFD per bad byte: the encoded surrogate gives three. A valid byte
// after a broken start is kept, as the "A" shows.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(DecodeCase{"Ascii", "Quib", {U'Q', U'u', U'i', U'b'}},
                      DecodeCase{"TwoByte", "\xC3\xA9", {0xE9}},
                      DecodeCase{"Kanji", "情報", {0x60C5, 0x5831}},
                      DecodeCase{"HalfWidthKatakana", "ﾊﾞ", {0xFF8A, 0xFF9E}},
                      DecodeCase{"FourByte", "\xF0\x9F\x98\x80", {0x1F600}},
                      DecodeCase{"TruncatedAtEnd", "a\xE6\x83", {U'a', 0xFFFD, 0xFFFD}},
                      DecodeCase{"LoneContinuation", "\x80Z", {0xFFFD, U'Z'}},
                      DecodeCase{"Overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
                      DecodeCase{"BrokenThenValid", "\xE6\x41情", {0xFFFD, U'A', 0x60C5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
