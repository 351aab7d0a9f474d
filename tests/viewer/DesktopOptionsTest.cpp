// The desktop program's command line.
#include "viewer/DesktopOptions.h"

#include <vector>

#include <gtest/gtest.h>

#include "quib/Version.h"

namespace {

using Action = viewer::DesktopCommand::Action;

// Feeds argument lists to the command-line reader and checks which action it picks and how the
// text to print begins. The table holds arguments without the program's name, which the
// parameterised test puts in front as a real argv has it. A separate test searches the usage text
// for the options, environment variables and companion program it has to mention.
struct CommandCase {
    std::vector<const char*> args;  // after the program's name
    Action action;
    const char* textStart;  // what the text to print begins with
};

class DesktopCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DesktopCommandLine, ReadsAsAUserMeansIt) {
    const CommandCase& c = GetParam();
    std::vector<const char*> argv{"quib"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const viewer::DesktopCommand command = viewer::ReadDesktopCommand(static_cast<int>(argv.size()),
                                                                      argv.data());
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.text.substr(0, std::string(c.textStart).size()), c.textStart);
    // Text that gets printed has to end its own line. Run is left out, since back() needs a string
    // that is not empty.
    if (c.action != Action::Run) {
        EXPECT_EQ(command.text.back(), '\n');
    }
}

// The first argument decides: --help before --bogus still gives help, while -x before --help is
// refused.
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

// The comma in "-h," matters: a bare "-h" would also be found inside "--help" and "quib-headless".
TEST(DesktopCommandLine, UsageNamesEveryOptionAndTheHeadlessRunner) {
    const char* argv[] = {"quib", "-h"};
    const std::string usage = viewer::ReadDesktopCommand(2, argv).text;
    for (const char* word :
         {"--help", "-h,", "--version", "QUIB_SCALE", "QUIB_DEBUG_OUTPUT", "quib-headless"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
