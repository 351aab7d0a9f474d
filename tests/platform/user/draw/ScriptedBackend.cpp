/*
 * Serves as the window layer's backend for as long as the object lives and feeds it scripted
 * input. Key, Tap, Mouse and MoveMouse just queue a step; its events go out when Pump reaches it,
 * one step a call, oldest first. The window state is reset before the backend is set or removed.
 */
#include "ScriptedBackend.h"

#include <quibtest.h>

namespace quibtest {

ScriptedBackend::ScriptedBackend() {
    QuibResetWindowState();
    platform::backend::SetBackend(this);
}

ScriptedBackend::~ScriptedBackend() {
    QuibResetWindowState();
    platform::backend::SetBackend(nullptr);
}

void ScriptedBackend::Key(UINT vk, bool down) {
    Then([vk, down] { platform::backend::events::Key(vk, down); });
}

void ScriptedBackend::Tap(UINT vk) {
    Then([vk] {
        platform::backend::events::Key(vk, true);
        platform::backend::events::Key(vk, false);
    });
}

void ScriptedBackend::Mouse(HWND top, int button, bool down, int x, int y) {
    Then([=] { platform::backend::events::MouseButton(top, button, down, x, y); });
}

void ScriptedBackend::MoveMouse(HWND top, int x, int y) {
    Then([=] { platform::backend::events::MouseMove(top, x, y); });
}

void ScriptedBackend::CreateTopLevel(HWND hWnd, const platform::backend::TopLevelInfo& info) {
    created_.push_back(hWnd);
    topLevels_.push_back({hWnd, info});
}

void ScriptedBackend::Pump(DWORD timeoutMs) {
    if (!steps_.empty()) {
        Step step = std::move(steps_.front());
        // The step leaves the queue before it runs, so a step that pumps again gets the next one,
        // not itself.
        steps_.pop_front();
        step();
        return;
    }
    // A zero timeout is a poll, not a wait, so an empty list is no reason to quit.
    if (timeoutMs != 0) {
        ranDry_ = true;
        PostQuitMessage(99);
    }
}

}  // namespace quibtest
