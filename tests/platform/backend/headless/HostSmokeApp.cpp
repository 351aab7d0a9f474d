// A small program linked like quib-headless, for testing the host's options and exit codes.
#include "TestResources.h"
#include "TickApp.h"
#include "backend/headless/Runner.h"

namespace {

class SmokeApp : public quibtest::TickApp {
public:
    BOOL InitInstance() override {
        QuibRegisterResources(&quibtest::Resources());
        return TickApp::InitInstance();
    }
};

SmokeApp theApp;

}  // namespace

int main(int argc, char** argv) { return platform::backend::headless::RunHeadless(argc, argv); }
