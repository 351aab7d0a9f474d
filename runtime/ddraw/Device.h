// A Direct3D device drawing into a 3D-device surface (and its attached Z-buffer) with the
// software rasterizer: the MMX device on the vectorised path, RGB and Ramp on the scalar one,
// a reported hardware device like MMX. It keeps the render and light states and holds the
// viewports added to it. Its draws and its viewports' clears are recorded, submitted at
// EndScene to the drawing threads, and waited for at its release and before anything else reads
// or changes the surfaces they involve, another device's drawing into its target too (the flush
// protocol: PendingDraws.h).
#pragma once

#include <vector>

#include <d3d.h>
#include <quibpixels.h>

#include "ddraw/DeviceCatalog.h"
#include "raster/Queue.h"
#include "raster/Raster.h"
#include "support/ComObject.h"

namespace runtime::ddraw {

class DirectDraw;
class Surface;
class Viewport;

class Device final : public IDirect3DDevice2, support::ComObject {
public:
    static HRESULT Create(DirectDraw* owner, Surface* target, const DeviceEntry& entry,
                          Device** out);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC software) override;
    HRESULT AddViewport(LPDIRECT3DVIEWPORT2 viewport) override;
    HRESULT DeleteViewport(LPDIRECT3DVIEWPORT2 viewport) override;
    HRESULT EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) override;
    HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE* target) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) override;
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitive, D3DVERTEXTYPE vertexType, LPVOID vertices,
                          DWORD count, DWORD flags) override;

    Surface* Target() const { return target_; }
    raster::Path Path() const { return entry_.path; }

    // A viewport's clear, recorded in order with the draws; false when memory for it could not
    // be had.
    bool RecordClear(const raster::Target& target, const raster::Rect& rect, std::uint32_t argb,
                     bool clearColor, bool clearZ);
    // Whether a recorded or in-flight draw or clear draws into the surface or samples it.
    bool DrawsUse(const Surface& surface) const;
    // Recorded commands in flight (EndScene), once the frame before is done; see PendingDraws.h.
    void SubmitDraws();
    // Every recorded and in-flight command done.
    void FlushDraws();
    // The present of the frame: its target's pixels (as GDI sees them: format) from (srcX,
    // srcY) on to the window's visible part (client coordinates), copied by the frame's drawing
    // threads as they finish them. False when that cannot be (the window's pixels do not take
    // the target's as they are, or nothing is recorded or in flight): nothing is done then.
    bool PresentInto(HWND window, const RECT& visible, int srcX, int srcY,
                     const platform::PixelBuffer& format);

    static constexpr int kRenderStates = D3DRENDERSTATE_TEXTUREADDRESSV + 1;
    static constexpr int kLightStates = D3DLIGHTSTATE_FOGDENSITY + 1;

private:
    Device(DirectDraw* owner, Surface* target, const DeviceEntry& entry);
    ~Device() override;
    // Brings the rasterizer's state in line with the render states.
    void UpdateRasterState();
    // After a command is recorded: the device goes on the pending list, or (without memory for
    // its place there) its commands are carried out at once.
    void Recorded();
    // The window written by the frame's present is told the write is over (the frame is done).
    void EndPresent();
    // The window layer's wait for the present's writes (QuibWriteFinish).
    static void FinishPresent(void* device);

    DirectDraw* owner_;  // one reference each
    Surface* target_;
    DeviceEntry entry_;
    std::vector<Viewport*> viewports_;  // one reference each
    Viewport* current_ = nullptr;       // one of viewports_
    bool inScene_ = false;
    DWORD renderStates_[kRenderStates] = {};
    DWORD lightStates_[kLightStates] = {};
    raster::RenderState raster_;
    raster::Queue queue_;
    bool listed_ = false;  // on the pending list (PendingDraws.h), as Recorded put it there
    HWND presentWindow_ = nullptr;  // written by the frame in flight (PresentInto)
};

}  // namespace runtime::ddraw
