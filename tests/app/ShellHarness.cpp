/*
 * Runs the viewer without a real display and records what it does. RunProgram parses a script,
 * connects its runner to the session's backend and enters the framework with a TestApp, whose idle
 * passes are copied into the result. LiveViewer stops after InitInstance and leaves the window to
 * the test. Both need a HeadlessSession first, since it resets the window layer and installs the
 * backend that the application and the runner share.
 */
#include "ShellHarness.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <quibtest.h>

#include "backend/headless/ScriptRunner.h"
#include "res/Resources.h"

namespace shell_test {

int RecordingBackend::CreatedWithTitle(const std::string& title) const {
    return static_cast<int>(std::count_if(created.begin(), created.end(),
                                          [&](const Created& c) { return c.title == title; }));
}

int RecordingBackend::DestroyedCount(HWND hWnd) const {
    return static_cast<int>(std::count(destroyed.begin(), destroyed.end(), hWnd));
}

// Samples the state on both sides of the real OnIdle. The yaw and mode are read only while the
// window exists, because the pass itself may end with the window gone; they are recorded as 0
// then.
BOOL TestApp::OnIdle(LONG lCount) {
    if (!mainWindow && m_pMainWnd) mainWindow = m_pMainWnd->m_hWnd;
    IdlePass pass;
    pass.count = lCount;
    pass.viewerSet = m_pViewer != nullptr;
    pass.focused = mainWindow && ::GetFocus() == mainWindow;
    pass.windowAlive = mainWindow && ::IsWindow(mainWindow);
    pass.modalOpen = platform::backend::InnermostModalWindow() != nullptr;
    pass.yawBefore = m_pViewer && pass.windowAlive ? m_pViewer->m_yaw : 0;
    pass.clockBefore = m_backend.NowMs();
    pass.sleepsBefore = m_backend.SleepCount();

    pass.result = CViewerApp::OnIdle(lCount);

    const bool aliveAfter = mainWindow && ::IsWindow(mainWindow);
    pass.yawAfter = m_pViewer && aliveAfter ? m_pViewer->m_yaw : 0;
    pass.texModeAfter = m_pViewer && aliveAfter ? m_pViewer->m_texMode : 0;
    pass.clockAfter = m_backend.NowMs();
    pass.sleepsAfter = m_backend.SleepCount();
    passes.push_back(pass);

    // The pass is stored first, so its index is size() - 1 and the hook already finds it in
    // passes. A hook may destroy the window without altering this record.
    if (auto hook = hooks.find(passes.size() - 1); hook != hooks.end()) hook->second();
    return pass.result;
}

namespace {

// The program's resources, registered for the whole run as its entry point registers them.
class ProgramResources : public ::testing::Environment {
public:
    void SetUp() override { QuibRegisterResources(&g_resources); }
};

// The initialiser registers the environment before main runs; googletest takes ownership of the
// object.
const auto* const kResources = ::testing::AddGlobalTestEnvironment(new ProgramResources);

}  // namespace

HeadlessSession::HeadlessSession() {
    QuibResetWindowState();
    // The test programs live below the build folder; the DirectX runtime sits at its top.
    QuibSetModuleDirectory(QUIB_RUNTIME_DIR);
    platform::backend::SetBackend(&backend);
}

HeadlessSession::~HeadlessSession() {
    // The window state is reset while the backend is still installed, and the backend member
    // outlives this body.
    QuibResetWindowState();
    platform::backend::SetBackend(nullptr);
    QuibSetModuleDirectory(nullptr);
}

RunResult RunProgram(HeadlessSession& session, const std::string& script,
                     const std::function<void(TestApp&)>& prepare) {
    platform::backend::headless::ParseResult parsed = platform::backend::headless::ParseScript(
        script);
    RunResult result;
    // A script that does not parse fails the test and returns the defaults: exit code -1 and no
    // passes.
    if (parsed.error) {
        ADD_FAILURE() << "bad test script, line " << parsed.error->line << ": "
                      << parsed.error->message;
        return result;
    }
    platform::backend::headless::ScriptRunner runner(session.backend, std::move(parsed.steps),
                                                     "test script", "quib-headless");
    RecordingBackend& backend = session.backend;
    backend.SetDriver([&](DWORD timeout) { runner.OnPump(timeout); });
    backend.SetIdleObserver([&] { runner.OnIdlePass(); });

    TestApp app(backend);
    if (prepare) prepare(app);
    char name[] = "quib-headless";
    char* argv[] = {name, nullptr};
    result.exitCode = AfxWinMain(1, argv);
    result.passes = app.passes;
    result.mainWindow = app.mainWindow;

    // Both callbacks refer to the local runner, while the backend lives on in the session, so they
    // must be removed before returning.
    backend.SetDriver(nullptr);
    backend.SetIdleObserver(nullptr);
    return result;
}

void LiveViewer::SetUp() {
    session = std::make_unique<HeadlessSession>();
    app = std::make_unique<CViewerApp>();
    // Fatal assertions leave only this function, so a derived SetUp has to check HasFatalFailure
    // before it uses dlg.
    ASSERT_TRUE(app->InitInstance());
    dlg = app->m_pViewer;
    ASSERT_NE(dlg, nullptr);
    hwnd = dlg->m_hWnd;
    ASSERT_TRUE(::IsWindow(hwnd));
}

void LiveViewer::TearDown() {
    // Windows first: the main window's destruction still reaches the application object.
    session.reset();
    app.reset();
}

}  // namespace shell_test
