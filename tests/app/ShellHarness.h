// Runs the viewer's application shell inside a test: the headless backend, an application
// object that records every idle pass, and scripts for the headless runner.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Viewer.h"
#include "app/ViewerDlg.h"
#include "backend/headless/HeadlessBackend.h"

namespace shell_test {

// What one idle pass saw before and after the application's OnIdle.
struct IdlePass {
    LONG count = 0;
    BOOL result = FALSE;
    bool viewerSet = false;    // m_pViewer was set when the pass began
    bool focused = false;      // the main window had the focus
    bool windowAlive = false;  // the main window still existed
    bool modalOpen = false;    // a modal box was open
    double yawBefore = 0, yawAfter = 0;
    int texModeAfter = 0;
    ULONGLONG clockBefore = 0, clockAfter = 0;
    std::uint64_t sleepsBefore = 0, sleepsAfter = 0;
};

// The backend with a record of the top-level windows the program made and destroyed.
class RecordingBackend : public platform::backend::headless::HeadlessBackend {
public:
    struct Created {
        HWND hWnd;
        std::string title;
    };
    void CreateTopLevel(HWND hWnd, const platform::backend::TopLevelInfo& info) override {
        created.push_back({hWnd, info.title ? info.title : ""});
    }
    void DestroyTopLevel(HWND hWnd) override { destroyed.push_back(hWnd); }
    void Pump(DWORD timeoutMs) override {
        pumpTimeouts.push_back(timeoutMs);
        HeadlessBackend::Pump(timeoutMs);
    }
    void ActivateTopLevel(HWND hWnd) override {
        HeadlessBackend::ActivateTopLevel(hWnd);
        if (onActivate) onActivate(hWnd);
    }

    int CreatedWithTitle(const std::string& title) const;
    int DestroyedCount(HWND hWnd) const;

    std::vector<Created> created;
    std::vector<HWND> destroyed;
    std::vector<DWORD> pumpTimeouts;
    // Runs after a top-level window is activated (a test may destroy the window there).
    std::function<void(HWND)> onActivate;
};

// The viewer's application with a trace of its idle passes. A hook runs after the pass of its
// index (counted from 0 over the whole run).
class TestApp : public CViewerApp {
public:
    explicit TestApp(RecordingBackend& backend) : m_backend(backend) {}

    BOOL OnIdle(LONG lCount) override;

    std::vector<IdlePass> passes;
    std::map<std::size_t, std::function<void()>> hooks;
    HWND mainWindow = nullptr;  // remembered at the first pass

private:
    RecordingBackend& m_backend;
};

struct RunResult {
    int exitCode = -1;
    std::vector<IdlePass> passes;
    HWND mainWindow = nullptr;
};

// A clean window layer with a RecordingBackend installed; uninstalled again on destruction.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    RecordingBackend backend;
};

// Runs the whole program (the framework's entry with a fresh TestApp) under the script's steps.
// prepare may add hooks to the application before it starts.
RunResult RunProgram(HeadlessSession& session, const std::string& script,
                     const std::function<void(TestApp&)>& prepare = nullptr);

// The main window as the application's InitInstance makes it, without the message loop: the
// test sends messages and calls the window's operations itself.
class LiveViewer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<CViewerApp> app;
    CViewerDlg* dlg = nullptr;
    HWND hwnd = nullptr;
};

}  // namespace shell_test
