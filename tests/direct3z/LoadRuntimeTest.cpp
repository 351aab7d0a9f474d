// Loading the DirectX runtime by name: the result codes, and what stays loaded after a failure.
// Each case is a folder of stand-in libraries that lack some of the seven entry points.
#include <quibtest.h>

#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

class LoadRuntime : public RecordTest {
protected:
    void TearDown() override {
        D3ZUnloadRuntime();
        QuibSetModuleDirectory(nullptr);
        g_d3z = D3ZState{};
        RecordTest::TearDown();
    }
};

struct LoadCase {
    const char* folder;
    int code;
    bool librariesKept;
};

TEST_F(LoadRuntime, ResultCodes) {
    const LoadCase cases[] = {
        {"complete", 0, true},
        {"none", 1, false},                // no d3drm.dll
        {"no-ddraw", 2, false},            // d3drm.dll alone
        {"no-create", 3, true},            // Direct3DRMCreate missing
        {"no-blue", 6, true},              // D3DRMColorGetBlue missing
        {"no-red-no-enumerate", 9, true},  // the last missing one counts
        {"no-green-no-ddcreate", 8, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.folder);
        g_d3z = D3ZState{};
        QuibSetModuleDirectory((std::string(QUIB_FAKEDX_DIR "/") + c.folder).c_str());
        EXPECT_EQ(D3ZLoadRuntime(), c.code);
        EXPECT_EQ(g_d3z.hD3DRM != nullptr, c.librariesKept);
        EXPECT_EQ(g_d3z.hDDraw != nullptr, c.librariesKept);
        D3ZUnloadRuntime();
    }
}

TEST_F(LoadRuntime, MissingEntryPointsStayNullTheOthersAreFound) {
    QuibSetModuleDirectory(QUIB_FAKEDX_DIR "/no-red-no-enumerate");
    ASSERT_EQ(D3ZLoadRuntime(), 9);
    EXPECT_EQ(g_d3z.pfnColorGetRed, nullptr);
    EXPECT_EQ(g_d3z.pfnDirectDrawEnumerate, nullptr);
    EXPECT_NE(g_d3z.pfnDirect3DRMCreate, nullptr);
    EXPECT_NE(g_d3z.pfnColorGetGreen, nullptr);
    EXPECT_NE(g_d3z.pfnColorGetBlue, nullptr);
    EXPECT_NE(g_d3z.pfnCreateColorRGB, nullptr);
    EXPECT_NE(g_d3z.pfnDirectDrawCreate, nullptr);
}

TEST_F(LoadRuntime, ALoadedRuntimeIsNotLoadedAgain) {
    QuibSetModuleDirectory(QUIB_FAKEDX_DIR "/complete");
    ASSERT_EQ(D3ZLoadRuntime(), 0);
    const HMODULE d3drm = g_d3z.hD3DRM;
    // The libraries are not looked for again: from a folder without them it still succeeds.
    QuibSetModuleDirectory(QUIB_FAKEDX_DIR "/none");
    EXPECT_EQ(D3ZLoadRuntime(), 0);
    EXPECT_EQ(g_d3z.hD3DRM, d3drm);
    EXPECT_EQ(D3ZInitialize(), 1);
    EXPECT_EQ(g_d3z.hD3DRM, d3drm);
}

}  // namespace
