// The viewer's renderer, built through the runtime's interfaces in the order the viewer builds
// it: DirectDraw object, primary surface with a clipper on the window, back buffer, Retained
// Mode object, Direct3D, Z-buffer, device, Retained Mode device, scene and camera frames,
// viewport, four textures with materials, the white background material. RenderFrame draws the
// viewer's first frame with the viewer's own draw loop; Teardown releases everything in the
// viewer's order.
#pragma once

#include <memory>
#include <string>

#include <d3drm.h>

#include "RuntimeLoader.h"
#include "scene/SceneFrame.h"

namespace rt {

struct StackOptions {
    GUID device{};  // which 3D device (IID_IDirect3DMMXDevice, ...)
    HWND window = nullptr;
    int width = 640, height = 480;
    int textureSize = 512;
    DWORD zDepth = 16;
    DWORD zPlacement = DDSCAPS_SYSTEMMEMORY;
    DWORD backPlacement = DDSCAPS_VIDEOMEMORY;
};

class ViewerStack {
public:
    ViewerStack() = default;
    ~ViewerStack() { Teardown(); }
    ViewerStack(const ViewerStack&) = delete;
    ViewerStack& operator=(const ViewerStack&) = delete;

    // DD_OK, or the first failing call's result with its name in FailedStep().
    HRESULT Build(const Runtime& runtime, const StackOptions& options);
    const std::string& FailedStep() const { return failedStep_; }

    // The viewer's first frame at the stack's size as the viewer draws it (scene/draw), then
    // lost surfaces restored and the Retained Mode device updated. present: then Blt to the
    // window. Returns the Blt's result (DD_OK when not presenting).
    HRESULT RenderFrame(bool present);
    HRESULT Present();

    void Teardown();

    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;
    IDirectDrawSurface* zbuffer = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawPalette* desktopPalette = nullptr;
    IDirect3D2* d3d = nullptr;
    IDirect3DDevice2* device = nullptr;
    IDirect3DRM2* rm = nullptr;
    IDirect3DRMDevice2* rmDevice = nullptr;
    IDirect3DRMFrame2* sceneFrame = nullptr;
    IDirect3DRMFrame2* cameraFrame = nullptr;
    IDirect3DRMViewport* viewport = nullptr;
    struct Texture {
        IDirectDrawSurface* surface = nullptr;
        IDirect3DMaterial2* material = nullptr;
        D3DTEXTUREHANDLE hTexture = 0;
        D3DMATERIALHANDLE hMaterial = 0;
    } textures[4];
    IDirect3DMaterial2* background = nullptr;
    D3DMATERIALHANDLE hBackground = 0;

private:
    HRESULT Fail(HRESULT hr, const char* step) {
        failedStep_ = step;
        return hr;
    }
    HRESULT LoadTexture(int index, int size);

    StackOptions options_;
    RECT clientRect_{};
    // What the first frame is drawn from, made once by Build.
    std::unique_ptr<scene::ScreenScene> screen_;
    std::unique_ptr<scene::TexTables> tables_;
    D3DTLVERTEX fan_[4] = {};
    std::string failedStep_;
};

// Fills a locked surface of 24 or 32 bits with texture i's pattern (0xRRGGBB at x, y).
std::uint32_t TexturePattern(int index, int x, int y);

}  // namespace rt
