// quib-headless: the viewer on the headless backend, driven by a script (see README).
#include "backend/headless/Runner.h"
#include "quib/Version.h"
#include "res/Resources.h"

int main(int argc, char** argv) {
    QuibRegisterResources(&g_resources);
    return platform::backend::headless::RunHeadless(argc, argv, {"quib-headless", QUIB_VERSION});
}
