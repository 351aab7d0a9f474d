/*
 * Builds a DirectDraw, Direct3D and Retained Mode stack on one back buffer, draws a scene frame
 * into it and copies that to a window. Build fills the public interface pointers and the texture
 * and material handles; RenderFrame hands the handles to the scene's draw code, and Present blits
 * the back buffer to the client rectangle Build worked out. A failing step ends Build early and
 * leaves what was made so far in the members, from where Teardown or the destructor releases it.
 */
#include "ViewerStack.h"

#include <cstring>

#include <windows.h>

#include "scene/draw/FrameDraw.h"

namespace rt {

namespace {

// Nulling the pointer lets Teardown run twice, once by a caller and again from the destructor,
// without a second Release.
template <class T>
void ReleaseAndNull(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// The flags tell DirectDraw which fields to read, so the primary surface can pass 0 for width and
// height with DDSD_CAPS alone.
DDSURFACEDESC Described(DWORD flags, DWORD caps, int width, int height) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.dwFlags = flags;
    d.ddsCaps.dwCaps = caps;
    d.dwWidth = static_cast<DWORD>(width);
    d.dwHeight = static_cast<DWORD>(height);
    return d;
}

D3DMATERIAL White(D3DTEXTUREHANDLE texture, DWORD rampSize) {
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof(m));
    m.dwSize = sizeof(m);
    m.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m.hTexture = texture;
    m.dwRampSize = rampSize;
    return m;
}

}  // namespace

// For example index 1 at (511, 0): red is 255 + 60 = 315, which wraps to 59; green is 30; blue is
// 0x30 because 15 + 0 + 1 is even. The result is 0x3B1E30.
std::uint32_t TexturePattern(int index, int x, int y) {
    // Smooth ramps with a checker, different for each texture, so misplaced texels show.
    std::uint32_t r = static_cast<std::uint32_t>((x * 255 / 511 + index * 60) & 0xFF);
    std::uint32_t g = static_cast<std::uint32_t>((y * 255 / 511 + index * 30) & 0xFF);
    std::uint32_t b = ((x / 32 + y / 32 + index) & 1) ? 0xE0 : 0x30;
    return (r << 16) | (g << 8) | b;
}

// Call this on a new or torn-down stack: the interface pointers are overwritten without releasing
// what they held.
HRESULT ViewerStack::Build(const Runtime& runtime, const StackOptions& options) {
    options_ = options;
    screen_ = std::make_unique<scene::ScreenScene>();
    tables_ = std::make_unique<scene::TexTables>();
    scene::StartScene(options.width, options.height, *screen_, *tables_);
    HRESULT hr;
    HWND window = options.window;
    if ((hr = runtime.DirectDrawCreate(nullptr, &dd, nullptr)) != DD_OK)
        return Fail(hr, "DirectDrawCreate");
    DDCAPS driver, hel;
    std::memset(&driver, 0, sizeof(driver));
    std::memset(&hel, 0, sizeof(hel));
    driver.dwSize = hel.dwSize = sizeof(DDCAPS);
    dd->GetCaps(&driver, &hel);
    if ((hr = dd->SetCooperativeLevel(window, DDSCL_NORMAL)) != DD_OK)
        return Fail(hr, "SetCooperativeLevel");
    DDSURFACEDESC pd = Described(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE, 0, 0);
    if ((hr = dd->CreateSurface(&pd, &primary, nullptr)) != DD_OK)
        return Fail(hr, "CreateSurface(primary)");
    DDSURFACEDESC bd = Described(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                 DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | options.backPlacement,
                                 options.width, options.height);
    if ((hr = dd->CreateSurface(&bd, &back, nullptr)) != DD_OK)
        return Fail(hr, "CreateSurface(back)");
    if ((hr = dd->CreateClipper(0, &clipper, nullptr)) != DD_OK) return Fail(hr, "CreateClipper");
    if (window) {
        if ((hr = clipper->SetHWnd(0, window)) != DD_OK) return Fail(hr, "SetHWnd");
        // The primary surface is addressed in screen coordinates. A 640x480 client area at (100,
        // 50) gives the rectangle 100, 50, 740, 530. It is worked out once, so a window moved
        // later is not followed.
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        clientRect_ = {origin.x, origin.y, origin.x + options.width, origin.y + options.height};
    }
    if ((hr = primary->SetClipper(clipper)) != DD_OK) return Fail(hr, "SetClipper");

    IDirect3DRM* base = nullptr;
    if ((hr = runtime.Direct3DRMCreate(&base)) != D3DRM_OK) return Fail(hr, "Direct3DRMCreate");
    hr = base->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&rm));
    // The first interface is released whether or not the query succeeded; on success rm holds its
    // own reference.
    base->Release();
    if (hr != D3DRM_OK) return Fail(hr, "QueryInterface(IDirect3DRM2)");

    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    // Only a palettized desktop needs this. The first and last ten entries hold the system's
    // static colours and are marked read-only for Direct3D; the 236 between them are reserved.
    if (bits == 8) {
        PALETTEENTRY entries[256];
        GetSystemPaletteEntries(screen, 0, 256, entries);
        for (int i = 0; i < 256; ++i) {
            entries[i].peFlags = (i < 10 || i >= 246) ? D3DPAL_READONLY : PC_RESERVED;
        }
        dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, &desktopPalette, nullptr);
        back->SetPalette(desktopPalette);
        primary->SetPalette(desktopPalette);
    }
    ReleaseDC(nullptr, screen);

    if ((hr = dd->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&d3d))) != DD_OK) {
        return Fail(hr, "QueryInterface(IDirect3D2)");
    }
    DDSURFACEDESC zd;
    std::memset(&zd, 0, sizeof(zd));
    zd.dwSize = sizeof(zd);
    // The back buffer's description supplies the width and height, since a Z-buffer must match its
    // render target. The flags are then replaced, so the back buffer's other fields are not taken
    // as requests.
    back->GetSurfaceDesc(&zd);
    zd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
    zd.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | options.zPlacement;
    zd.dwZBufferBitDepth = options.zDepth;
    if ((hr = dd->CreateSurface(&zd, &zbuffer, nullptr)) != DD_OK)
        return Fail(hr, "CreateSurface(zbuffer)");
    // The Z-buffer has to be attached before the device is created on the back buffer, or the
    // device would come up without it.
    if ((hr = back->AddAttachedSurface(zbuffer)) != DD_OK) return Fail(hr, "AddAttachedSurface");
    if ((hr = d3d->CreateDevice(options.device, back, &device)) != D3D_OK)
        return Fail(hr, "CreateDevice");
    if ((hr = rm->CreateDeviceFromD3D(d3d, device, &rmDevice)) != D3DRM_OK) {
        return Fail(hr, "CreateDeviceFromD3D");
    }
    rmDevice->SetBufferCount(2);
    rmDevice->SetDither(FALSE);
    rmDevice->SetQuality(D3DRMRENDER_FLAT);
    rmDevice->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    rmDevice->SetShades(32);

    if ((hr = rm->CreateFrame(nullptr, &sceneFrame)) != D3DRM_OK)
        return Fail(hr, "CreateFrame(scene)");
    if ((hr = rm->CreateFrame(sceneFrame, &cameraFrame)) != D3DRM_OK)
        return Fail(hr, "CreateFrame(camera)");
    if ((hr = cameraFrame->SetPosition(sceneFrame, 0.0f, 0.0f, 0.0f)) != D3DRM_OK)
        return Fail(hr, "SetPosition");
    if ((hr = rm->CreateViewport(rmDevice, cameraFrame, 0, 0, static_cast<DWORD>(options.width),
                                 static_cast<DWORD>(options.height), &viewport)) != D3DRM_OK) {
        return Fail(hr, "CreateViewport");
    }
    if ((hr = viewport->SetBack(5000.0f)) != D3DRM_OK) return Fail(hr, "SetBack");

    // The textures come after the device because their handles are obtained for it. LoadTexture
    // has already recorded its failing step, so its result is passed on as it is.
    for (int i = 0; i < 4; ++i) {
        if ((hr = LoadTexture(i, options.textureSize)) != DD_OK) return hr;
    }
    if ((hr = d3d->CreateMaterial(&background, nullptr)) != D3D_OK)
        return Fail(hr, "CreateMaterial(background)");
    D3DMATERIAL bg = White(0, 16);
    background->SetMaterial(&bg);
    if ((hr = background->GetHandle(device, &hBackground)) != D3D_OK)
        return Fail(hr, "GetHandle(background)");
    return DD_OK;
}

// Makes a square 24-bit texture in system memory, writes the pattern into it, then gets the
// texture handle and a material that refers to it. The results stay in textures[index], also after
// a failure partway.
HRESULT ViewerStack::LoadTexture(int index, int size) {
    Texture& t = textures[index];
    DDSURFACEDESC d = Described(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, size, size);
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_RGB;
    d.ddpfPixelFormat.dwRGBBitCount = 24;
    d.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    d.ddpfPixelFormat.dwGBitMask = 0x00FF00;
    d.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    HRESULT hr;
    if ((hr = dd->CreateSurface(&d, &t.surface, nullptr)) != DD_OK)
        return Fail(hr, "CreateSurface(texture)");
    DDSURFACEDESC locked;
    std::memset(&locked, 0, sizeof(locked));
    locked.dwSize = sizeof(locked);
    if ((hr = t.surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)) != DD_OK)
        return Fail(hr, "Lock(texture)");
    for (int y = 0; y < size; ++y) {
        // Rows are lPitch bytes apart, which may be more than size * 3.
        auto* row = static_cast<std::uint8_t*>(locked.lpSurface) +
                    static_cast<std::ptrdiff_t>(y) * locked.lPitch;
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = TexturePattern(index, x, y);
            // The masks put blue in the lowest byte, so 0x3B1E30 is stored as 30, 1E, 3B.
            row[x * 3] = static_cast<std::uint8_t>(c);
            row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    t.surface->Unlock(nullptr);
    IDirect3DTexture2* tex = nullptr;
    if ((hr = t.surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&tex))) !=
        DD_OK) {
        return Fail(hr, "QueryInterface(IDirect3DTexture2)");
    }
    hr = tex->GetHandle(device, &t.hTexture);
    // The handle is kept without this interface: t.surface still holds a reference to the same
    // object.
    tex->Release();
    if (hr != D3D_OK) return Fail(hr, "GetHandle(texture)");
    if ((hr = d3d->CreateMaterial(&t.material, nullptr)) != D3D_OK)
        return Fail(hr, "CreateMaterial");
    // The material stores the texture handle, so this must follow the texture's GetHandle.
    D3DMATERIAL m = White(t.hTexture, 32);
    t.material->SetMaterial(&m);
    if ((hr = t.material->GetHandle(device, &t.hMaterial)) != D3D_OK)
        return Fail(hr, "GetHandle(material)");
    return DD_OK;
}

// Needs a Build that succeeded, as the primary surface, viewport and Retained Mode device are used
// without a null check. Drawing and updating report nothing here; only the blit's result comes
// back.
HRESULT ViewerStack::RenderFrame(bool present) {
    scene::draw::FrameTargets targets;
    targets.device = device;
    targets.viewport = viewport;
    targets.background = hBackground;
    for (int i = 0; i < 4; ++i) {
        targets.texture[i] = textures[i].hTexture;
        targets.material[i] = textures[i].hMaterial;
    }
    targets.width = options_.width;
    targets.height = options_.height;
    scene::draw::DrawFrame(targets, *screen_, *tables_, 0, fan_);
    // Restore gives a lost surface its memory back but not its contents, so the whole viewport is
    // marked for the Update below.
    if (primary->IsLost() != DD_OK) {
        primary->Restore();
        viewport->ForceUpdate(0, 0, static_cast<DWORD>(options_.width),
                              static_cast<DWORD>(options_.height));
    }
    if (zbuffer && zbuffer->IsLost() != DD_OK) {
        zbuffer->Restore();
        viewport->ForceUpdate(0, 0, static_cast<DWORD>(options_.width),
                              static_cast<DWORD>(options_.height));
    }
    rmDevice->Update();
    return present ? Present() : DD_OK;
}

// Source and destination have the same size, so nothing is scaled. The clipper limits the copy to
// the window's visible part, and DDBLT_WAIT retries while the blitter is busy.
HRESULT ViewerStack::Present() {
    RECT source{0, 0, options_.width, options_.height};
    return primary->Blt(&clientRect_, back, &source, DDBLT_WAIT, nullptr);
}

// Works on a partly built stack too, since null pointers are skipped. Users go before what they
// use: textures and materials before the device, the device before its Z-buffer and back buffer,
// and the DirectDraw object last.
void ViewerStack::Teardown() {
    for (Texture& t : textures) {
        ReleaseAndNull(t.surface);
        ReleaseAndNull(t.material);
        t.hTexture = t.hMaterial = 0;
    }
    ReleaseAndNull(cameraFrame);
    ReleaseAndNull(sceneFrame);
    ReleaseAndNull(background);
    ReleaseAndNull(viewport);
    ReleaseAndNull(rmDevice);
    ReleaseAndNull(device);
    ReleaseAndNull(desktopPalette);
    ReleaseAndNull(zbuffer);
    ReleaseAndNull(rm);
    ReleaseAndNull(d3d);
    ReleaseAndNull(back);
    ReleaseAndNull(clipper);
    ReleaseAndNull(primary);
    ReleaseAndNull(dd);
}

}  // namespace rt
