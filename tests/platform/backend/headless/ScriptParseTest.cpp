// The headless runner's script: what it accepts, and errors that name the line.
#include "backend/headless/Script.h"

#include <ostream>
#include <string_view>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::backend::headless {
namespace {

// Pins down the text format of headless scripts by parsing literal texts and checking the steps or
// the error that come back. A good script yields steps that carry a kind, its values and a line
// number counted from 1. ParseScript takes a whole text at once, while the tests that cut the text
// into pieces call Feed on a ScriptReader for one piece after another and then Finish for the
// result. Refused scripts are gathered in a table at the end, which one parameterised test checks
// for the line, a part of the message and the message's length.
TEST(ScriptParse, AcceptsEveryStepWithCommentsAndBlankLines) {
    ParseResult r = ParseScript(
        "# a comment\n"
        "\n"
        "frames 3\n"
        "wait 250   # trailing comment\n"
        "key LEFT down\n"
        "key a up\n"
        "key 0x41 tap\n"
        "key 4 tap\n"
        "focus off\n"
        "focus on\n"
        "resize 640 480\n"
        "move -10 20\n"
        "minimize\n"
        "maximize\n"
        "restore\n"
        "close\n"
        "syscommand 0x10\n"
        "syscommand 61536\n"
        "capture shot one.png\n"
        "capture-client client.png\n"
        "capture-active box.png\n"
        "capture-window menu.png\n");
    // The text after << is built only when the assertion fails, so r.error is dereferenced only
    // when it holds an error.
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->message;
    // The script has 22 lines; the comment and the blank line give no step, which leaves 20.
    ASSERT_EQ(r.steps.size(), 20u);
    EXPECT_EQ(r.steps[0].kind, StepKind::Frames);
    EXPECT_EQ(r.steps[0].a, 3);
    EXPECT_EQ(r.steps[0].line, 3);
    EXPECT_EQ(r.steps[1].kind, StepKind::Wait);
    EXPECT_EQ(r.steps[1].a, 250);
    EXPECT_EQ(r.steps[2].vk, static_cast<UINT>(VK_LEFT));
    EXPECT_EQ(r.steps[2].action, KeyAction::Down);
    // A lower-case letter names the same key as its capital, and the step holds the capital's
    // code.
    EXPECT_EQ(r.steps[3].vk, static_cast<UINT>('A'));
    EXPECT_EQ(r.steps[3].action, KeyAction::Up);
    EXPECT_EQ(r.steps[4].vk, 0x41u);
    // A lone digit is the key with that character, so "key 4" gives '4' (0x34) and not code 4. A
    // numeric code needs the 0x prefix, as in the step before.
    EXPECT_EQ(r.steps[5].vk, static_cast<UINT>('4'));
    EXPECT_FALSE(r.steps[6].on);
    EXPECT_TRUE(r.steps[7].on);
    EXPECT_EQ(r.steps[8].a, 640);
    EXPECT_EQ(r.steps[8].b, 480);
    EXPECT_EQ(r.steps[9].a, -10);
    EXPECT_EQ(r.steps[13].kind, StepKind::Close);
    EXPECT_EQ(r.steps[14].a, 0x10);
    // The id may be written in decimal too: 61536 is 0xF060, the value of SC_CLOSE.
    EXPECT_EQ(r.steps[15].a, SC_CLOSE);
    // The file name runs on to the end of the line, so a blank inside it is kept.
    EXPECT_EQ(r.steps[16].file, "shot one.png");
    EXPECT_EQ(r.steps[17].kind, StepKind::CaptureClient);
    EXPECT_EQ(r.steps[17].file, "client.png");
    EXPECT_EQ(r.steps[18].kind, StepKind::CaptureActive);
    EXPECT_EQ(r.steps[18].file, "box.png");
    EXPECT_EQ(r.steps[19].kind, StepKind::CaptureWindow);
}

// KeyCodeFromName answers 0 for a name it does not accept, so 0 can never stand for a real key.
// That is why 0x00 gives the same result as an unknown name such as F13.
TEST(ScriptParse, KeyNames) {
    EXPECT_EQ(KeyCodeFromName("PRIOR"), static_cast<UINT>(VK_PRIOR));
    EXPECT_EQ(KeyCodeFromName("NEXT"), static_cast<UINT>(VK_NEXT));
    EXPECT_EQ(KeyCodeFromName("ESCAPE"), static_cast<UINT>(VK_ESCAPE));
    EXPECT_EQ(KeyCodeFromName("RETURN"), static_cast<UINT>(VK_RETURN));
    EXPECT_EQ(KeyCodeFromName("SPACE"), static_cast<UINT>(VK_SPACE));
    EXPECT_EQ(KeyCodeFromName("UP"), static_cast<UINT>(VK_UP));
    EXPECT_EQ(KeyCodeFromName("Z"), static_cast<UINT>('Z'));
    EXPECT_EQ(KeyCodeFromName("0"), static_cast<UINT>('0'));
    EXPECT_EQ(KeyCodeFromName("0x22"), 0x22u);
    EXPECT_EQ(KeyCodeFromName("0x00"), 0u);
    EXPECT_EQ(KeyCodeFromName("0x01"), 0x01u);
    EXPECT_EQ(KeyCodeFromName("0xFE"), 0xFEu);
    // 0xFF is refused although it has two hex digits; the accepted codes end at 0xFE.
    EXPECT_EQ(KeyCodeFromName("0xFF"), 0u);
    // A code is two hex digits, no more and no fewer.
    EXPECT_EQ(KeyCodeFromName("0x1"), 0u);
    EXPECT_EQ(KeyCodeFromName("0x041"), 0u);
    EXPECT_EQ(KeyCodeFromName("0x"), 0u);
    EXPECT_EQ(KeyCodeFromName("F13"), 0u);
}

// Every number is taken up to its bound and refused one past it, on either side.
TEST(ScriptParse, NumbersUpToTheirBoundsAndNoFurther) {
    // The pairs fix these ranges: frames from 0 to 1000000000, wait up to the same bound, resize
    // from 1 to 16384 a side, move from -100000 to 100000 on either axis, and syscommand from 0 to
    // 65535 in hex or decimal.
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"frames 0", true},           {"frames 1000000000", true},   {"frames 1000000001", false},
        {"wait 1000000000", true},    {"wait 1000000001", false},    {"resize 1 1", true},
        {"resize 16384 16384", true}, {"resize 16385 1", false},     {"resize 1 16385", false},
        {"resize 1 0", false},        {"move -100000 100000", true}, {"move -100001 0", false},
        {"move 0 100001", false},     {"syscommand 0xFFFF", true},   {"syscommand 65535", true},
        {"syscommand 65536", false},  {"syscommand 0", true},        {"syscommand -1", false},
    };
    for (const auto& c : cases) {
        ParseResult r = ParseScript(std::string(c.line) + "\n");
        EXPECT_EQ(!r.error, c.accepted) << c.line;
        // The steps are counted only when the line was both expected to pass and did pass, so a
        // wrong refusal is reported once, by the check above.
        if (c.accepted && !r.error) {
            EXPECT_EQ(r.steps.size(), 1u) << c.line;
        }
    }
}

// A script may be as long as its bound, not a byte longer.
TEST(ScriptParse, AScriptMayBeAsLongAsItsBound) {
    // With a bound of 1048576 bytes, 10485 of these lines fit and take 1048500, leaving 76 bytes
    // for the step and its padding.
    const std::string line = "# " + std::string(97, '#') + "\n";  // 100 bytes
    std::string text;
    while (text.size() + line.size() <= kMaxScriptBytes) text += line;
    text += "frames 2\n";
    // Fills the text up to exactly the bound. After the 9 bytes of "frames 2\n" 67 are left: 66
    // spaces and a line end. The step comes last but for this padding, so finding it shows that
    // the text was read that far.
    text += std::string(kMaxScriptBytes - text.size() - 1, ' ') + "\n";
    ASSERT_EQ(text.size(), kMaxScriptBytes);
    ParseResult r = ParseScript(text);
    ASSERT_FALSE(r.error) << r.error->message;
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].a, 2);
    // One more byte, even a harmless space, turns the whole script into an error.
    r = ParseScript(text + " ");
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->message.find("longer than 1048576 bytes"), std::string::npos);
}

struct LineEndCase {
    const char* what;
    std::string text;
    std::vector<int> lines;  // of the steps: a frames, a wait and a close
};

// However the text is cut into pieces as it is read, the steps are the same.
TEST(ScriptParse, LineEndsAndTheByteOrderMarkWhateverThePieces) {
    const std::string kMark = "\xEF\xBB\xBF";
    const LineEndCase cases[] = {
        {"LF", "frames 1\nwait 2\n\nclose\n", {1, 2, 4}},
        {"CRLF", "frames 1\r\nwait 2\r\n\r\nclose\r\n", {1, 2, 4}},
        {"CR only", "frames 1\rwait 2\r\rclose\r", {1, 2, 4}},
        {"mixed, the last line without an end", "frames 1\r\nwait 2\n\rclose", {1, 2, 4}},
        {"LF CR is two line ends", "frames 1\n\rwait 2\nclose", {1, 3, 4}},
        {"a byte-order mark", kMark + "frames 1\nwait 2\nclose\n", {1, 2, 3}},
        {"a byte-order mark before a blank line", kMark + "\r\nframes 1\rwait 2\rclose", {2, 3, 4}},
        {"blanks are spaces and tabs", "\tframes\t1 \nwait \t 2\t\n close\t\n", {1, 2, 3}},
    };
    for (const LineEndCase& c : cases) {
        // The whole text in one piece comes first, then pieces of 1, 2 and 5 bytes. Single bytes
        // part a CR from its LF and split the byte-order mark, so the reader must remember across
        // Feed calls what it has just seen; otherwise a CRLF would count as two lines.
        for (std::size_t piece : {c.text.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            ScriptReader reader;
            for (std::size_t at = 0; at < c.text.size(); at += piece)
                EXPECT_TRUE(reader.Feed(std::string_view(c.text).substr(at, piece)));
            // Some cases have no line end after "close", so Finish has to turn what is still
            // pending into a last step.
            ParseResult r = reader.Finish();
            // An ASSERT, because the checks below index three steps and would read past the vector
            // if parsing had stopped early.
            ASSERT_FALSE(r.error) << c.what << ": " << r.error->line << ": " << r.error->message;
            ASSERT_EQ(r.steps.size(), 3u) << c.what << ", pieces of " << piece;
            EXPECT_EQ(r.steps[0].kind, StepKind::Frames) << c.what;
            EXPECT_EQ(r.steps[1].kind, StepKind::Wait) << c.what;
            EXPECT_EQ(r.steps[1].a, 2) << c.what;
            EXPECT_EQ(r.steps[2].kind, StepKind::Close) << c.what;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(r.steps[i].line, c.lines[i]) << c.what << ", pieces of " << piece;
        }
    }
}

// A whole mark and nothing else is an empty script, however it is cut; its first bytes alone
// are not (see the errors below).
TEST(ScriptParse, AWholeMarkAloneIsAnEmptyScript) {
    for (const std::string text : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\n", "\xEF\xBB\xBF\r\n"}) {
        // In pieces of 1 or 2 bytes the mark arrives unfinished, so Feed must accept its first
        // bytes before it is known whether the rest follows.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, text.size()}) {
            ScriptReader reader;
            for (std::size_t at = 0; at < text.size(); at += piece)
                EXPECT_TRUE(reader.Feed(std::string_view(text).substr(at, piece)));
            ParseResult r = reader.Finish();
            EXPECT_FALSE(r.error) << Excerpt(text) << ": " << r.error->message;
            EXPECT_TRUE(r.steps.empty()) << Excerpt(text);
        }
    }
}

TEST(ScriptParse, ALineMayBeAsLongAsTheBound) {
    // "frames 7" is 8 bytes, so the padding brings the line to exactly kMaxScriptLineBytes. The
    // first copy has a line end after it and still passes, so the end is not counted; the second
    // copy ends with the text instead.
    const std::string line = "frames 7" + std::string(kMaxScriptLineBytes - 8, ' ');
    ParseResult r = ParseScript(line + "\n" + line);
    ASSERT_FALSE(r.error) << r.error->message;
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[1].a, 7);
    EXPECT_EQ(r.steps[1].line, 2);
}

// A script that must be refused, with the line the error has to name. The message is matched as a
// substring, so a row states only the part that matters to it.
struct BadLine {
    std::string script;
    int line;
    const char* message;  // a part of the error message
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const BadLine& c, std::ostream* os) { *os << Excerpt(c.script); }

// Carries one row of the table at a time; it needs no set-up of its own.
class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLine) {
    ParseResult r = ParseScript(GetParam().script);
    // Must stop the test on failure, since the lines below dereference r.error.
    ASSERT_TRUE(r.error) << GetParam().script;
    EXPECT_EQ(r.error->line, GetParam().line);
    EXPECT_NE(r.error->message.find(GetParam().message), std::string::npos) << r.error->message;
    // What the line holds is quoted in short, however long the line.
    EXPECT_LT(r.error->message.size(), 160u) << Excerpt(r.error->message);
}

// Repeats a line the given number of times and adds the line end itself, so a 99-byte line takes
// 100 bytes a copy.
std::string Lines(std::size_t count, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line + "\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadLine{"jump 3\n", 1, "unknown step 'jump'"},
        BadLine{"frames 1\n\n# note\nframes\n", 4, "frames N"},
        BadLine{"frames -1\n", 1, "not a count"}, BadLine{"frames 2 3\n", 1, "frames N"},
        BadLine{"frames x\n", 1, "not a count"}, BadLine{"wait 1.5\n", 1, "not a count"},
        BadLine{"key LEFT\n", 1, "key NAME down|up|tap"},
        BadLine{"key LEFTY tap\n", 1, "unknown key name 'LEFTY'"},
        BadLine{"key A press\n", 1, "not down, up or tap"},
        BadLine{"focus maybe\n", 1, "not on or off"}, BadLine{"resize 0 480\n", 1, "resize W H"},
        BadLine{"resize 640\n", 1, "resize W H"}, BadLine{"move 1 two\n", 1, "move X Y"},
        BadLine{"minimize now\n", 1, "minimize"}, BadLine{"syscommand 0x10000\n", 1, "command id"},
        BadLine{"capture\n", 1, "capture FILE"},
        BadLine{"frames 1\nFrames 1\n", 2, "unknown step 'Frames'"},
        // Line ends, marks and bounds.
        BadLine{"frames 1\rframes x\r", 2, "not a count"},
        BadLine{"frames 1\r\n\r\nframes x\r\n", 3, "not a count"},
        BadLine{"frames 1\n\xEF\xBB\xBF"
                "close\n",
                2,
                "unknown step '\xEF\xBB\xBF"
                "close'"},
        BadLine{"\xEF\xBB"
                "frames 1\n",
                1,
                "unknown step '\xEF\xBB"
                "frames'"},
        // A script of a mark's first bytes alone, with no line end: they are its one line.
        BadLine{"\xEF\xBB", 1, "unknown step '\xEF\xBB'"},
        BadLine{"\xEF", 1, "unknown step '\xEF'"},
        BadLine{"fr\x1B"
                "mes 1\n",
                1, "unknown step 'fr\\x1Bmes'"},
        BadLine{"frames 1\n" + std::string(kMaxScriptLineBytes + 1, 'a') + "\n", 2,
                "the line is longer than 4096 bytes: 'aaaaaaaaaa"},
        BadLine{"frames 1\n" + std::string(1 << 20, 'b') + "\n", 2, "longer than 4096 bytes"},
        BadLine{std::string(4000, 'c') + "\n", 1, "unknown step 'cccccccccc"},
        BadLine{"key " + std::string(3000, 'K') + " tap\n", 1, "unknown key name 'KKKKKKKKKK"},
        BadLine{"frames " + std::string(3000, '9') + "\n", 1, "not a count"},
        BadLine{Lines(kMaxScriptBytes / 100 + 1, "# " + std::string(97, '#')), 10486,
                "the script is longer than 1048576 bytes"}));

}  // namespace
}  // namespace platform::backend::headless
