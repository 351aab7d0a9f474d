// quib-headless answers --help and --version itself, with the project's one version number,
// before it opens any window.
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "quib/Version.h"

namespace {

struct Answer {
    int exitCode = -1;
    std::string out;
};

Answer Ask(const std::string& arguments) {
    Answer answer;
    // The debugger lines go to standard error: any of them would mean the viewer started.
    const std::string command = std::string(QUIB_HEADLESS) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return answer;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        answer.out.append(buffer, n);
    const int status = pclose(pipe);
    answer.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(ViewerOptions, VersionIsTheProjectsNumber) {
    const Answer a = Ask("--version");
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, std::string("quib-headless ") + QUIB_VERSION + "\n");
}

TEST(ViewerOptions, HelpShowsTheUsageAndNothingRuns) {
    for (const char* option : {"--help", "-h"}) {
        const Answer a = Ask(option);
        EXPECT_EQ(a.exitCode, 0) << option;
        EXPECT_EQ(a.out.rfind("usage: quib-headless [--screen WxHxBPP] [--script FILE]", 0), 0u)
            << a.out;
        EXPECT_EQ(a.out.find("D3Z:"), std::string::npos) << a.out;
    }
}

}  // namespace
