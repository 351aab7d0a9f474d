// The fixture of the runtime tests: a test screen, both libraries loaded as the viewer loads them,
// the plain settings, and at the end the check that every object the test made was released.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <d3drm.h>

#include "Com.h"
#include "RuntimeLoader.h"
#include "TestScreen.h"

namespace rt {

// Pixel formats as the tests know them, written out independently of the runtime.
DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0);
DDPIXELFORMAT PalettizedFormat(DWORD bits);
DDPIXELFORMAT NamedFormat(const std::string& name);  // pal4, pal8, rgb555, ..., argb8888

DDSURFACEDESC SurfaceDesc(DWORD flags, DWORD caps, DWORD width = 0, DWORD height = 0);
D3DMATERIAL MaterialOf(float r, float g, float b, D3DTEXTUREHANDLE texture = 0);

// A rectangle filled with one colour: two triangles as a fan, at depth z.
std::vector<D3DTLVERTEX> Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color,
                              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// A w x h quad at the origin whose pixel centres sample the centres of a w x h texture's texels,
// so that pixel (x, y) shows texel (x, y) under any nearest-texel rule.
inline std::vector<D3DTLVERTEX> TexelQuad(int w, int h, D3DCOLOR color = 0xFFFFFFFF) {
    return Quad(0, 0, static_cast<float>(w), static_cast<float>(h), 0.5f, color, 0.5f / w, 0.5f / h,
                1.0f + 0.5f / w, 1.0f + 0.5f / h);
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The screen depth the test runs on.
    virtual int ScreenBits() const { return 32; }

    // A DirectDraw object in normal cooperation.
    Ref<IDirectDraw> MakeDirectDraw();
    Ref<IDirectDrawSurface> MakeSurface(IDirectDraw* dd, DDSURFACEDESC desc,
                                        HRESULT expect = DD_OK);
    // An off-screen 3D-device surface of a format (default: the desktop's); with texture, a
    // texture as well.
    Ref<IDirectDrawSurface> MakeTarget(IDirectDraw* dd, int width, int height,
                                       const DDPIXELFORMAT* format = nullptr, bool texture = false);
    Ref<IDirectDrawSurface> MakeZBuffer(IDirectDraw* dd, int width, int height, DWORD depth = 16);
    Ref<IDirect3D2> Direct3D(IDirectDraw* dd);

    // A device of the given kind on a new target (and Z-buffer), with a viewport over all of it
    // made current and a black background material.
    void BuildDrawSetup(struct DrawSetup& setup, int width, int height,
                        const GUID& device = IID_IDirect3DRGBDevice,
                        const DDPIXELFORMAT* format = nullptr, bool withZ = true,
                        bool textureTarget = false);

    // Raw pixel value of a surface through Lock.
    static std::uint32_t ReadPixel(IDirectDrawSurface* s, int x, int y);
    static void WritePixel(IDirectDrawSurface* s, int x, int y, std::uint32_t value);
    // Every raw pixel value (depth value of a Z-buffer), row by row, through one Lock.
    static std::vector<std::uint32_t> AllPixels(IDirectDrawSurface* s);
    // The colour bits of a 32-bit pixel (the unused top byte left out).
    static std::uint32_t Rgb(IDirectDrawSurface* s, int x, int y) {
        return ReadPixel(s, x, y) & 0xFFFFFF;
    }

    const Runtime* runtime = nullptr;
};

// Sets QUIB_RASTER_THREADS (null: unset) for as long as it lives, then puts back what was there.
class RasterThreads {
public:
    explicit RasterThreads(const char* count);
    ~RasterThreads();
    RasterThreads(const RasterThreads&) = delete;
    RasterThreads& operator=(const RasterThreads&) = delete;

private:
    bool had_ = false;
    std::string kept_;
};

// The counts the runtime's tests try: one thread, two, three and the processors.
inline constexpr const char* kThreadCounts[] = {"1", "2", "3", "0"};

// A device drawing into a target with a Z-buffer and a viewport over all of it.
struct DrawSetup {
    Ref<IDirectDraw> dd;
    Ref<IDirect3D2> d3d;
    Ref<IDirectDrawSurface> target;
    Ref<IDirectDrawSurface> zbuffer;
    Ref<IDirect3DDevice2> device;
    Ref<IDirect3DViewport2> viewport;
    Ref<IDirect3DMaterial2> background;
    D3DMATERIALHANDLE hBackground = 0;
};

}  // namespace rt
