// The DirectDraw object: creation and enumeration, its interfaces, capabilities and cooperative
// levels.
#include "RuntimeTest.h"

namespace rt {
namespace {

using DirectDrawTest = RuntimeTest;

// Flattens each driver into one string, "null:description:name" or "guid:description:name", so
// that a test can check whether the GUID pointer was null from the prefix. Returning DDENUMRET_OK
// asks for the next driver.
BOOL CALLBACK CollectDrivers(GUID* guid, LPSTR description, LPSTR name, LPVOID context) {
    auto* list = static_cast<std::vector<std::string>*>(context);
    list->push_back(std::string(guid ? "guid" : "null") + ":" + description + ":" + name);
    return DDENUMRET_OK;
}

TEST_F(DirectDrawTest, EnumeratesTheDisplayDriverWithANullGuid) {
    std::vector<std::string> drivers;
    ASSERT_EQ(runtime->DirectDrawEnumerateA(CollectDrivers, &drivers), DD_OK);
    ASSERT_EQ(drivers.size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The description and name may be anything and are printed on failure.
    EXPECT_EQ(drivers[0].rfind("null:", 0), 0u) << drivers[0];
}

TEST_F(DirectDrawTest, CreatesForTheDefaultDriverOnly) {
    Ref<IDirectDraw> dd;
    EXPECT_EQ(runtime->DirectDrawCreate(nullptr, dd.Out(), nullptr), DD_OK);
    EXPECT_TRUE(dd);
    // A valid GUID that belongs to an interface and to no display driver. The failing call must
    // also empty dd, which still holds the object made above.
    GUID other = IID_IDirect3D2;
    EXPECT_EQ(runtime->DirectDrawCreate(&other, dd.Out(), nullptr), DDERR_INVALIDDIRECTDRAWGUID);
    EXPECT_FALSE(dd);
    EXPECT_EQ(
        runtime->DirectDrawCreate(nullptr, dd.Out(), reinterpret_cast<IUnknown*>(dd.Get() + 1)),
        CLASS_E_NOAGGREGATION);
}

TEST_F(DirectDrawTest, Direct3DIsAnInterfaceOfTheSameObject) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>()), DD_OK);
    Ref<IUnknown> a, b;
    ASSERT_EQ(dd->QueryInterface(IID_IUnknown, a.OutAs<void>()), DD_OK);
    ASSERT_EQ(d3d->QueryInterface(IID_IUnknown, b.OutAs<void>()), DD_OK);
    // COM allows objects to be compared by their IUnknown pointers, so equal pointers here mean
    // that both interfaces belong to one object. Asking the 3D interface for IDirectDraw must then
    // lead back to the pointer the test began with.
    EXPECT_EQ(a.Get(), b.Get());
    Ref<IDirectDraw> again;
    ASSERT_EQ(d3d->QueryInterface(IID_IDirectDraw, again.OutAs<void>()), DD_OK);
    EXPECT_EQ(again.Get(), dd.Get());
    Ref<IUnknown> none;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3DRM2, none.OutAs<void>()), E_NOINTERFACE);
    EXPECT_FALSE(none);
}

TEST_F(DirectDrawTest, TheDriverHasNo3DHardwareButTheEmulationTextures) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    DDCAPS driver, hel;
    // The fill makes untouched fields visible: a reserved field that GetCaps skipped would read
    // 0xCCCCCCCC and not 0. The sizes must be set after the fill, or it would overwrite them.
    std::memset(&driver, 0xCC, sizeof(driver));
    std::memset(&hel, 0xCC, sizeof(hel));
    driver.dwSize = hel.dwSize = sizeof(DDCAPS);
    ASSERT_EQ(dd->GetCaps(&driver, &hel), DD_OK);
    EXPECT_EQ(driver.dwCaps & DDCAPS_3D, 0u);
    EXPECT_EQ(driver.ddsCaps.dwCaps & DDSCAPS_TEXTURE, 0u);
    EXPECT_NE(hel.ddsCaps.dwCaps & DDSCAPS_TEXTURE, 0u);
    // 256 shifted left by 20 is 268435456 bytes, or 256 MiB, the total when no budget is set.
    EXPECT_EQ(driver.dwVidMemTotal, 256u << 20);
    EXPECT_EQ(driver.dwReserved[0], 0u) << "the whole record is filled";
}

TEST_F(DirectDrawTest, OnlyNormalCooperationIsOffered) {
    Ref<IDirectDraw> dd;
    ASSERT_EQ(runtime->DirectDrawCreate(nullptr, dd.Out(), nullptr), DD_OK);
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
    Ref<IDirectDrawSurface> s;
    // Creating a surface needs a cooperative level first. The same description succeeds at the end
    // of the test, so the missing level is what fails here.
    EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), DDERR_NOCOOPERATIVELEVELSET);
    struct Case {
        DWORD flags;
        HRESULT expected;
    };
    // Exclusive with fullscreen is a proper request that is turned down, while normal with
    // exclusive contradicts itself and 0 asks for nothing, hence the different errors. The
    // accepted level comes last, with a null window; the call after the loop shows that it may be
    // set again with a real one.
    for (const Case& c : {Case{DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DDERR_NOEXCLUSIVEMODE},
                          Case{DDSCL_NORMAL | DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
                          Case{0, DDERR_INVALIDPARAMS}, Case{DDSCL_NORMAL, DD_OK}}) {
        EXPECT_EQ(dd->SetCooperativeLevel(nullptr, c.flags), c.expected) << std::hex << c.flags;
    }
    TestWindow window(0, 0, 8, 8);
    EXPECT_EQ(dd->SetCooperativeLevel(window.hwnd(), DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), DD_OK);
}

}  // namespace
}  // namespace rt
