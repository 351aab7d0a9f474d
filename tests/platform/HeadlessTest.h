// A fixture for window-layer and framework tests on the headless backend: a 640 x 480 x 32
// screen, the test resources, a clean window layer, and a queue of actions, one run each time
// the program finds its queue empty.
#pragma once

#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include <quibtest.h>
#include <windows.h>

#include "TestResources.h"
#include "backend/headless/HeadlessBackend.h"

namespace quibtest {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuibResetWindowState();
        QuibRegisterResources(&Resources());
        platform::backend::SetBackend(&backend);
        backend.SetDriver([this](DWORD timeout) { Pump(timeout); });
        backend.SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.emplace_back(std::string(caption) + ": " + text);
        });
    }

    void TearDown() override {
        QuibResetWindowState();
        platform::backend::SetBackend(nullptr);
    }

    // Runs the next action, if any. A wait for input with nothing left to deliver would never
    // end, so it fails the test and ends the loop instead.
    void Pump(DWORD timeout) {
        ++pumps;
        if (timeout == INFINITE) ++endlessWaits;
        if (!actions.empty()) {
            auto action = std::move(actions.front());
            actions.pop_front();
            action();
            return;
        }
        if (timeout == INFINITE) {
            if (onEndlessWait) {
                onEndlessWait();
                return;
            }
            ADD_FAILURE() << "the program waits for input, and no action is left";
            PostQuitMessage(99);
        } else {
            backend.Advance(timeout);
        }
    }

    platform::backend::headless::HeadlessBackend backend{{640, 480, 32}};
    std::deque<std::function<void()>> actions;
    std::function<void()> onEndlessWait;
    std::vector<std::string> boxes;
    int pumps = 0;
    int endlessWaits = 0;
};

}  // namespace quibtest
