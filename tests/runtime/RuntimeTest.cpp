/*
 * Builds the DirectDraw and Direct3D objects the runtime tests draw with, and reads or writes the
 * raw pixels of their surfaces. The free functions fill in descriptions, the Make functions turn
 * those into surfaces, and BuildDrawSetup chains them into a device with a cleared viewport. SetUp
 * loads the runtime and requires that no objects are alive; TearDown counts them again, so a test
 * must have dropped its references by then. Pixel access locks the whole surface, finds rows
 * through the pitch, and unlocks when done.
 */
#include "RuntimeTest.h"

#include <cstdlib>

namespace rt {

// A zero alpha mask also leaves DDPF_ALPHAPIXELS off, which is what tells rgb32 from argb8888:
// their colour masks are the same.
DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a) {
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof(f));
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

// Any depth other than 4 gets the 8-bit palette flag, so callers pass 4 or 8.
DDPIXELFORMAT PalettizedFormat(DWORD bits) {
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof(f));
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB | (bits == 4 ? DDPF_PALETTEINDEXED4 : DDPF_PALETTEINDEXED8);
    f.dwRGBBitCount = bits;
    return f;
}

// An unknown name is recorded as a failure but does not stop the test; the caller goes on with an
// all-zero format.
DDPIXELFORMAT NamedFormat(const std::string& name) {
    if (name == "pal4") return PalettizedFormat(4);
    if (name == "pal8") return PalettizedFormat(8);
    if (name == "rgb555") return RgbFormat(16, 0x7C00, 0x03E0, 0x001F);
    if (name == "rgb565") return RgbFormat(16, 0xF800, 0x07E0, 0x001F);
    if (name == "rgb24") return RgbFormat(24, 0xFF0000, 0xFF00, 0xFF);
    if (name == "rgb32") return RgbFormat(32, 0xFF0000, 0xFF00, 0xFF);
    if (name == "argb1555") return RgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    if (name == "argb4444") return RgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    if (name == "argb8888") return RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ADD_FAILURE() << "no format " << name;
    return {};
}

// Width and height are stored even when flags does not name them; only the flags make them count.
// The pixel format stays zero until the caller fills it in and adds DDSD_PIXELFORMAT.
DDSURFACEDESC SurfaceDesc(DWORD flags, DWORD caps, DWORD width, DWORD height) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.dwFlags = flags;
    d.ddsCaps.dwCaps = caps;
    d.dwWidth = width;
    d.dwHeight = height;
    return d;
}

D3DMATERIAL MaterialOf(float r, float g, float b, D3DTEXTUREHANDLE texture) {
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof(m));
    m.dwSize = sizeof(m);
    m.diffuse = {r, g, b, 1.0f};
    m.hTexture = texture;
    m.dwRampSize = 16;
    return m;
}

// Corners run round the rectangle from the top left, so a fan makes triangles 0-1-2 and 0-2-3. In
// another order the two would overlap or leave a gap.
std::vector<D3DTLVERTEX> Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color,
                              float u0, float v0, float u1, float v1) {
    auto v = [&](float x, float y, float u, float w) {
        return D3DTLVERTEX{x, y, z, 1.0f, color, 0, u, w};
    };
    return {v(x0, y0, u0, v0), v(x1, y0, u1, v0), v(x1, y1, u1, v1), v(x0, y1, u0, v1)};
}

// An ASSERT here leaves only this function, so a derived SetUp has to check HasFatalFailure before
// it uses the runtime.
void RuntimeTest::SetUp() {
    UseScreen(1024, 768, ScreenBits());
    runtime = &LoadRuntime();
    ASSERT_TRUE(runtime->Complete()) << "the runtime libraries or their entry points are missing";
    ClearSettings();
    ASSERT_EQ(runtime->LiveObjects(), 0) << "an earlier test left objects alive";
}

void RuntimeTest::TearDown() {
    // GoogleTest calls TearDown even after SetUp failed fatally, so the entry points may be
    // missing here.
    if (!runtime || !runtime->Complete()) return;
    ClearSettings();
    EXPECT_EQ(runtime->DDrawLiveObjects(), 0) << "DirectDraw objects left alive";
    EXPECT_EQ(runtime->D3DRMLiveObjects(), 0) << "Retained Mode objects left alive";
}

// Failures are recorded without stopping, and the reference may come back empty; callers that go
// on to use it must check.
Ref<IDirectDraw> RuntimeTest::MakeDirectDraw() {
    Ref<IDirectDraw> dd;
    EXPECT_EQ(runtime->DirectDrawCreate(nullptr, dd.Out(), nullptr), DD_OK);
    if (dd) {
        EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    }
    return dd;
}

// The description is taken by value because CreateSurface wants a pointer it may write through. A
// test of a refusal passes the error code it expects.
Ref<IDirectDrawSurface> RuntimeTest::MakeSurface(IDirectDraw* dd, DDSURFACEDESC desc,
                                                 HRESULT expect) {
    Ref<IDirectDrawSurface> s;
    EXPECT_EQ(dd->CreateSurface(&desc, s.Out(), nullptr), expect);
    return s;
}

Ref<IDirectDrawSurface> RuntimeTest::MakeTarget(IDirectDraw* dd, int width, int height,
                                                const DDPIXELFORMAT* format, bool texture) {
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                  (texture ? DDSCAPS_TEXTURE : DDSCAPS_OFFSCREENPLAIN) |
                                      DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY,
                                  static_cast<DWORD>(width), static_cast<DWORD>(height));
    // Without a format the flag stays off, and the runtime chooses the format itself.
    if (format) {
        d.dwFlags |= DDSD_PIXELFORMAT;
        d.ddpfPixelFormat = *format;
    }
    return MakeSurface(dd, d);
}

Ref<IDirectDrawSurface> RuntimeTest::MakeZBuffer(IDirectDraw* dd, int width, int height,
                                                 DWORD depth) {
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH,
                                  DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, static_cast<DWORD>(width),
                                  static_cast<DWORD>(height));
    d.dwZBufferBitDepth = depth;
    return MakeSurface(dd, d);
}

Ref<IDirect3D2> RuntimeTest::Direct3D(IDirectDraw* dd) {
    Ref<IDirect3D2> d3d;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>()), DD_OK);
    return d3d;
}

// The ASSERTs return from this function only, so after a failure the setup is partly filled and
// the calling test still runs on.
void RuntimeTest::BuildDrawSetup(DrawSetup& s, int width, int height, const GUID& device,
                                 const DDPIXELFORMAT* format, bool withZ, bool textureTarget) {
    s.dd = MakeDirectDraw();
    ASSERT_TRUE(s.dd);
    s.d3d = Direct3D(s.dd.Get());
    s.target = MakeTarget(s.dd.Get(), width, height, format, textureTarget);
    ASSERT_TRUE(s.d3d && s.target);
    if (withZ) {
        s.zbuffer = MakeZBuffer(s.dd.Get(), width, height);
        ASSERT_TRUE(s.zbuffer);
        // The Z-buffer is attached before CreateDevice, so that the device finds it on its target.
        ASSERT_EQ(s.target->AddAttachedSurface(s.zbuffer.Get()), DD_OK);
    }
    ASSERT_EQ(s.d3d->CreateDevice(device, s.target.Get(), s.device.Out()), D3D_OK);
    ASSERT_EQ(s.d3d->CreateViewport(s.viewport.Out(), nullptr), D3D_OK);
    // A viewport must belong to a device before SetViewport and SetCurrentViewport will accept it.
    ASSERT_EQ(s.device->AddViewport(s.viewport.Get()), D3D_OK);
    D3DVIEWPORT vp;
    std::memset(&vp, 0, sizeof(vp));
    vp.dwSize = sizeof(vp);
    vp.dwWidth = static_cast<DWORD>(width);
    vp.dwHeight = static_cast<DWORD>(height);
    // Half the size in pixels for each unit: at width 40 the scale is 20, so x from -1 to 1 spans
    // all 40 columns.
    vp.dvScaleX = width / 2.0f;
    vp.dvScaleY = height / 2.0f;
    vp.dvMaxX = vp.dvMaxY = vp.dvMaxZ = 1.0f;
    ASSERT_EQ(s.viewport->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(s.device->SetCurrentViewport(s.viewport.Get()), D3D_OK);
    ASSERT_EQ(s.d3d->CreateMaterial(s.background.Out(), nullptr), D3D_OK);
    D3DMATERIAL black = MaterialOf(0, 0, 0);
    ASSERT_EQ(s.background->SetMaterial(&black), D3D_OK);
    ASSERT_EQ(s.background->GetHandle(s.device.Get(), &s.hBackground), D3D_OK);
    ASSERT_EQ(s.viewport->SetBackground(s.hBackground), D3D_OK);
    // A new Z-buffer holds zeros (nearest): start from far, as every frame does. (A test that
    // loses the Z-buffer on purpose sees this fail, and looks at that itself.)
    D3DRECT all{0, 0, width, height};
    // The target is cleared to the background material, so this has to follow SetBackground.
    s.viewport->Clear(1, &all, D3DCLEAR_TARGET | (withZ ? D3DCLEAR_ZBUFFER : 0));
}

namespace {

// Callers look at lpSurface to see whether the lock worked, and must call Unlock themselves when
// it did.
DDSURFACEDESC Locked(IDirectDrawSurface* s) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    return d;
}

// A Z-buffer is taken as 16 bits deep, the default of MakeZBuffer, without looking at its stated
// depth.
int BitsOf(const DDSURFACEDESC& d) {
    return (d.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER)
               ? 16
               : static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount);
}

}  // namespace

// Coordinates are not checked against the surface. A failed lock gives 0xDEADBEEF besides the
// recorded failure.
std::uint32_t RuntimeTest::ReadPixel(IDirectDrawSurface* s, int x, int y) {
    DDSURFACEDESC d = Locked(s);
    if (!d.lpSurface) return 0xDEADBEEF;
    const auto* row = static_cast<const std::uint8_t*>(d.lpSurface) +
                      static_cast<std::ptrdiff_t>(y) * d.lPitch;
    const int bits = BitsOf(d);
    std::uint32_t v = 0;
    if (bits == 4) {
        // Even columns sit in the high nibble: x = 3 reads the low nibble of byte 1.
        v = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    } else {
        // Only the pixel's own bytes are copied into the zeroed value, so a 24-bit pixel reads
        // with a zero top byte.
        std::memcpy(&v, row + x * (bits / 8), static_cast<std::size_t>(bits / 8));
    }
    s->Unlock(nullptr);
    return v;
}

// Pixel (x, y) ends up at index y * width + x; in a surface 4 wide, (3, 1) is element 7. Empty if
// the lock fails.
std::vector<std::uint32_t> RuntimeTest::AllPixels(IDirectDrawSurface* s) {
    DDSURFACEDESC d = Locked(s);
    if (!d.lpSurface) return {};
    const int bits = BitsOf(d);
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(d.dwWidth) * d.dwHeight);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(d.lpSurface) +
                          static_cast<std::ptrdiff_t>(y) * d.lPitch;
        for (DWORD x = 0; x < d.dwWidth; ++x) {
            std::uint32_t v = 0;
            if (bits == 4)
                v = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            else
                std::memcpy(&v, row + x * (bits / 8), static_cast<std::size_t>(bits / 8));
            out.push_back(v);
        }
    }
    s->Unlock(nullptr);
    return out;
}

RasterThreads::RasterThreads(const char* count) {
    if (const char* given = std::getenv("QUIB_RASTER_THREADS")) {
        had_ = true;
        // Copied into a string, since the pointer from getenv may not outlive the change of the
        // variable below.
        kept_ = given;
    }
    SetSetting("QUIB_RASTER_THREADS", count);
}

RasterThreads::~RasterThreads() {
    // had_ keeps a variable that was set but empty apart from one that was not set at all.
    SetSetting("QUIB_RASTER_THREADS", had_ ? kept_.c_str() : nullptr);
}

void RuntimeTest::WritePixel(IDirectDrawSurface* s, int x, int y, std::uint32_t value) {
    DDSURFACEDESC d = Locked(s);
    if (!d.lpSurface) return;
    auto* row = static_cast<std::uint8_t*>(d.lpSurface) + static_cast<std::ptrdiff_t>(y) * d.lPitch;
    const int bits = BitsOf(d);
    if (bits == 4) {
        std::uint8_t& b = row[x / 2];
        // The other nibble belongs to the neighbouring pixel and is kept: writing 5 at x = 1 turns
        // 0x20 into 0x25.
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (value & 0x0F))
                    : static_cast<std::uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
    } else {
        // Copies the low bytes of value and drops the rest, so a 24-bit write does not touch the
        // next pixel.
        std::memcpy(row + x * (bits / 8), &value, static_cast<std::size_t>(bits / 8));
    }
    s->Unlock(nullptr);
}

}  // namespace rt
