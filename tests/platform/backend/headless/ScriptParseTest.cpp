// The headless runner's script: what it accepts, and errors that name the line.
#include "backend/headless/Script.h"

#include <ostream>

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::backend::headless {
namespace {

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
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->message;
    ASSERT_EQ(r.steps.size(), 20u);
    EXPECT_EQ(r.steps[0].kind, StepKind::Frames);
    EXPECT_EQ(r.steps[0].a, 3);
    EXPECT_EQ(r.steps[0].line, 3);
    EXPECT_EQ(r.steps[1].kind, StepKind::Wait);
    EXPECT_EQ(r.steps[1].a, 250);
    EXPECT_EQ(r.steps[2].vk, static_cast<UINT>(VK_LEFT));
    EXPECT_EQ(r.steps[2].action, KeyAction::Down);
    EXPECT_EQ(r.steps[3].vk, static_cast<UINT>('A'));
    EXPECT_EQ(r.steps[3].action, KeyAction::Up);
    EXPECT_EQ(r.steps[4].vk, 0x41u);
    EXPECT_EQ(r.steps[5].vk, static_cast<UINT>('4'));
    EXPECT_FALSE(r.steps[6].on);
    EXPECT_TRUE(r.steps[7].on);
    EXPECT_EQ(r.steps[8].a, 640);
    EXPECT_EQ(r.steps[8].b, 480);
    EXPECT_EQ(r.steps[9].a, -10);
    EXPECT_EQ(r.steps[13].kind, StepKind::Close);
    EXPECT_EQ(r.steps[14].a, 0x10);
    EXPECT_EQ(r.steps[15].a, SC_CLOSE);
    EXPECT_EQ(r.steps[16].file, "shot one.png");
    EXPECT_EQ(r.steps[17].kind, StepKind::CaptureClient);
    EXPECT_EQ(r.steps[17].file, "client.png");
    EXPECT_EQ(r.steps[18].kind, StepKind::CaptureActive);
    EXPECT_EQ(r.steps[18].file, "box.png");
    EXPECT_EQ(r.steps[19].kind, StepKind::CaptureWindow);
}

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
    EXPECT_EQ(KeyCodeFromName("0xFF"), 0u);
    EXPECT_EQ(KeyCodeFromName("F13"), 0u);
}

struct BadLine {
    const char* script;
    int line;
    const char* message;  // a part of the error message
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const BadLine& c, std::ostream* os) { *os << c.script; }

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLine) {
    ParseResult r = ParseScript(GetParam().script);
    ASSERT_TRUE(r.error) << GetParam().script;
    EXPECT_EQ(r.error->line, GetParam().line);
    EXPECT_NE(r.error->message.find(GetParam().message), std::string::npos) << r.error->message;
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
        BadLine{"frames 1\nFrames 1\n", 2, "unknown step 'Frames'"}));

}  // namespace
}  // namespace platform::backend::headless
