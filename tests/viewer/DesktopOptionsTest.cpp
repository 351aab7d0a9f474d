// The desktop program's command line.
#include "viewer/DesktopOptions.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "quib/Version.h"
#include "viewer/KeyBindings.h"

namespace {

using Action = viewer::DesktopCommand::Action;

// One command line and what reading it must give. The text is compared only as far as textStart
// goes, so a case can pin a whole message or just its opening.
struct CommandCase {
    std::vector<const char*> args;  // after the program's name
    Action action;
    const char* textStart;  // what the text to print begins with
};

class DesktopCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DesktopCommandLine, ReadsAsAUserMeansIt) {
    const CommandCase& c = GetParam();
    // The program's name goes first, as in main, so the reader must skip it and the count includes
    // it.
    std::vector<const char*> argv{"quib"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const viewer::DesktopCommand command = viewer::ReadDesktopCommand(static_cast<int>(argv.size()),
                                                                      argv.data());
    EXPECT_EQ(command.action, c.action);
    // substr stops at the end of a shorter text, so a message that is too short fails the
    // comparison instead of throwing.
    EXPECT_EQ(command.text.substr(0, std::string(c.textStart).size()), c.textStart);
    if (c.action != Action::Run) {
        EXPECT_EQ(command.text.back(), '\n');
    }
}

// The mixed cases fix the order of reading: the first argument decides. "--help --bogus" still
// prints the help, while "-x --help" is refused for "-x".
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopCommandLine,
    ::testing::Values(CommandCase{{}, Action::Run, ""},
                      CommandCase{{"--help"}, Action::Help, "Usage: quib "},
                      CommandCase{{"-h"}, Action::Help, "Usage: quib "},
                      CommandCase{{"--version"}, Action::Version, "quib " QUIB_VERSION "\n"},
                      CommandCase{{"--version", "--help"}, Action::Version, "quib "},
                      CommandCase{{"--help", "--bogus"}, Action::Help, "Usage: "},
                      CommandCase{{"--bogus"}, Action::Refuse, "quib: unknown option '--bogus'"},
                      CommandCase{{"-x", "--help"}, Action::Refuse, "quib: unknown option '-x'"},
                      CommandCase{
                          {"scene.bmp"}, Action::Refuse, "quib: unexpected argument 'scene.bmp'"}));

TEST(DesktopCommandLine, UsageNamesEveryOptionAndTheHeadlessRunner) {
    const char* argv[] = {"quib", "-h"};
    const std::string usage = viewer::ReadDesktopCommand(2, argv).text;
    // The comma in "-h," matters: a bare "-h" would already be found inside "--help" and
    // "quib-headless".
    for (const char* word :
         {"--help", "-h,", "--version", "QUIB_SCALE", "QUIB_DEBUG_OUTPUT", "quib-headless"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// getline drops the line ends, so a blank line comes back as an empty string, which the key list
// test uses as the end of its paragraph.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The key list's words, filled into lines of at most 90 columns: none too long, none that could
// have taken the next line's first word, and every word of the sentence there in order.
TEST(DesktopCommandLine, UsageFillsTheKeyListIntoNinetyColumns) {
    const char* argv[] = {"quib", "--help"};
    const std::vector<std::string> lines = Lines(viewer::ReadDesktopCommand(2, argv).text);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].rfind("Keys: ", 0) != 0) ++first;
    // Stops the test when no line starts with "Keys: ", as the loop below would then have nothing
    // to check.
    ASSERT_LT(first, lines.size()) << "no key paragraph";
    std::string paragraph;
    for (std::size_t i = first; i < lines.size() && !lines[i].empty(); ++i) {
        EXPECT_LE(lines[i].size(), 90u) << lines[i];
        if (i + 1 < lines.size() && !lines[i + 1].empty()) {
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // The 1 is the space that would join them. A line of 84 followed by a five-letter word
            // fails, since 84 + 1 + 5 = 90 still fits; a six-letter word makes 91 and rightly
            // wraps. If the next line is a single word, find gives npos and substr takes it whole.
            EXPECT_GT(lines[i].size() + 1 + next.size(), 90u) << "'" << next << "' fits above";
        }
        paragraph += (paragraph.empty() ? "" : " ") + lines[i];
    }
    // rfind from position 0 can match only at the start, so the paragraph must open with the
    // sentence and run straight on into the mouse's part.
    EXPECT_EQ(paragraph.rfind(viewer::UsageKeySentence() + " A right-click", 0), 0u) << paragraph;
    // A null inUsage marks a binding that the usage text leaves out.
    for (const viewer::KeyBinding& b : viewer::KeyBindings())
        if (b.inUsage) {
            EXPECT_NE(paragraph.find(b.inUsage), std::string::npos) << b.inUsage;
        }
}

// The manual page as the build wrote it: its KEYS section is the key list, entry by entry.
TEST(ManualPage, ListsEveryKeyBindingUnderKeys) {
    std::ifstream in(QUIB_MANUAL_PAGE);
    ASSERT_TRUE(in) << QUIB_MANUAL_PAGE;
    std::stringstream page;
    page << in.rdbuf();
    // The section is built as one string and searched for once, so a missing, extra or reordered
    // entry between the heading and the closing .PP breaks the match. Each entry is a .TP
    // paragraph with the keys in bold as its tag and the description below.
    std::string expected = ".SH KEYS\n";
    for (const viewer::KeyBinding& b : viewer::KeyBindings())
        expected += std::string(".TP\n.B ") + b.keys + "\n" + b.does + "\n";
    expected += ".PP\n";
    EXPECT_NE(page.str().find(expected), std::string::npos) << page.str();
    EXPECT_EQ(page.str().find("KeyBindings.cpp"), std::string::npos) << "the marker line is left";
}

}  // namespace
