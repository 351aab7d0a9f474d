// What the rendering-layer tests share: a clean record for every test, the debugger output of a
// piece of code, and a record filled with recording fakes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "direct3z/Direct3z.h"

namespace rendertest {

// What the code wrote to the debugger output (standard error here), with a "messagebox: TEXT"
// line where a message box was shown.
std::string DebugOutput(const std::function<void()>& code);

// The texts of the message boxes shown since the last call, which empties the list. The tests
// run on a headless screen whose boxes are answered with OK as soon as they are shown.
std::vector<std::string> TakeMessageBoxes();

// The names of the fields in which two records differ.
std::vector<std::string> RecordDifferences(const D3ZState& a, const D3ZState& b);

// One fake for every object the record can hold, wired as the runtime would: the DirectDraw
// object answers IDirect3D2 with d3d.
struct FakeRecord {
    fakes::FakeDirectDraw dd{"DD"};
    fakes::FakeD3D d3d{"D3D"};
    fakes::FakeRM rm{"RM"};
    fakes::FakeSurface primary{"Primary"};
    fakes::FakeSurface backBuffer{"BackBuffer"};
    fakes::FakeSurface zBuffer{"ZBuffer"};
    fakes::FakePalette palette{"DesktopPalette"};
    fakes::FakeClipper clipper{"Clipper"};
    fakes::FakeDevice device{"Device"};
    fakes::FakeRMDevice rmDevice{"RMDevice"};
    fakes::FakeRMViewport viewport{"Viewport"};

    FakeRecord();
    // Puts every object into g_d3z.
    void Install();
};

// Starts each test with an empty record and an empty call log, and leaves none behind.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace rendertest
