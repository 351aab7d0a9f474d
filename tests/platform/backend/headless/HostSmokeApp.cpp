// A small program linked like quib-headless, for testing the host's options and exit codes.
#include <cstdio>

#include "TestResources.h"
#include "TickApp.h"
#include "backend/headless/Runner.h"

namespace {

class SmokeApp : public quibtest::TickApp {
public:
    BOOL InitInstance() override {
        // On standard output, so the tests can tell whether the program got as far as windows.
        std::printf("smoke: InitInstance\n");
        std::fflush(stdout);
        QuibRegisterResources(&quibtest::Resources());
        return TickApp::InitInstance();
    }
};

SmokeApp theApp;

}  // namespace

// A name and a version of its own, so that the tests see the runner print what it is given.
int main(int argc, char** argv) {
    return platform::backend::headless::RunHeadless(argc, argv, {"quib-smoke", "7.3.1-smoke"});
}
