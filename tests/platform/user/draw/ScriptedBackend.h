// A backend for in-process tests of the window drawing: a 32-bit screen, a virtual clock, and a
// list of steps, one of which runs each time the window layer asks for input. When the steps
// run out while a loop waits, it posts the quit message so that no test can hang, and says so.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "backend/Backend.h"

namespace quibtest {

class ScriptedBackend final : public platform::backend::Backend {
public:
    using Step = std::function<void()>;

    ScriptedBackend();
    ~ScriptedBackend() override;

    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Common steps.
    void Key(UINT vk, bool down);
    void Tap(UINT vk);
    void Mouse(HWND top, int button, bool down, int x, int y);  // client coordinates of top
    void MoveMouse(HWND top, int x, int y);

    bool ranDry() const { return ranDry_; }
    std::size_t stepsLeft() const { return steps_.size(); }
    const std::vector<HWND>& created() const { return created_; }

    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 768; }
    int ScreenBitsPerPixel() const override { return 32; }
    void CreateTopLevel(HWND hWnd, const platform::backend::TopLevelInfo& info) override;
    void DestroyTopLevel(HWND) override {}
    void ShowTopLevel(HWND, bool) override {}
    void SetTopLevelClientRect(HWND, const RECT&) override {}
    void SetTopLevelShowState(HWND, platform::backend::ShowState) override {}
    void SetTopLevelTitle(HWND, const char*) override {}
    void SetTopLevelIcon(HWND, HICON, bool) override {}
    void ActivateTopLevel(HWND) override {}
    void PresentTopLevel(HWND, const RECT&) override {}
    ULONGLONG NowMs() override { return now_; }
    void SleepMs(DWORD ms) override { now_ += ms; }
    void Pump(DWORD timeoutMs) override;

    struct Created {
        HWND hWnd;
        platform::backend::TopLevelInfo info;
    };
    const std::vector<Created>& topLevels() const { return topLevels_; }

private:
    std::deque<Step> steps_;
    std::vector<HWND> created_;
    std::vector<Created> topLevels_;
    ULONGLONG now_ = 0;
    bool ranDry_ = false;
};

}  // namespace quibtest
