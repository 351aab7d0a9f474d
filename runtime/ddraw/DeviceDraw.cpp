// DrawPrimitive: pre-transformed, pre-lit triangles into the render target, clipped to the
// current viewport, depth-tested against the attached Z-buffer; recorded, and carried out with
// the device's other pending draws.
#include "ddraw/Device.h"

#include <algorithm>

#include <quibddi.h>

#include "ddraw/BandCopy.h"
#include "ddraw/Handles.h"
#include "ddraw/PendingDraws.h"
#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "ddraw/Viewport.h"

namespace runtime::ddraw {

namespace {
constexpr DWORD kKnownDrawFlags = D3DDP_WAIT | D3DDP_DONOTCLIP | D3DDP_DONOTUPDATEEXTENTS;
// DeviceCatalog.cpp reports the same number as dwMaxVertexCount.
constexpr DWORD kMaxVertices = 65535;
}  // namespace

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE primitive, D3DVERTEXTYPE vertexType, LPVOID vertices,
                              DWORD count, DWORD flags) {
    if (HRESULT hr = Injected("IDirect3DDevice2", "DrawPrimitive")) return hr;
    raster::Primitive shape;
    switch (primitive) {
    case D3DPT_TRIANGLELIST: shape = raster::Primitive::TriangleList; break;
    case D3DPT_TRIANGLESTRIP: shape = raster::Primitive::TriangleStrip; break;
    case D3DPT_TRIANGLEFAN: shape = raster::Primitive::TriangleFan; break;
    case D3DPT_POINTLIST:
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP: return DDERR_UNSUPPORTED;  // only triangles are drawn
    default: return DDERR_INVALIDPARAMS;
    }
    switch (vertexType) {
    case D3DVT_TLVERTEX: break;
    case D3DVT_VERTEX:
    case D3DVT_LVERTEX: return DDERR_UNSUPPORTED;  // nothing is transformed or lit here
    default: return DDERR_INVALIDPARAMS;
    }
    if (!vertices || count > kMaxVertices || (flags & ~kKnownDrawFlags)) return DDERR_INVALIDPARAMS;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    if (!current_) return D3DERR_NOCURRENTVIEWPORT;
    if (!current_->HasData()) return D3DERR_VIEWPORTDATANOTSET;

    Surface* z = target_->AttachedZBuffer();
    if (target_->Lost() || (z && z->Lost())) return DDERR_SURFACELOST;
    if (target_->Busy() || (z && z->Busy())) return DDERR_SURFACEBUSY;

    raster::Target t = target_->ColorTarget();
    if (!target_->WritingTablesReady()) return DDERR_OUTOFMEMORY;
    if (z) {
        t.z = z->DepthWords();
        t.zPitch = z->Pitch();
    }
    const raster::Rect area = current_->Area();
    t.clipLeft = std::max(area.left, 0);
    t.clipTop = std::max(area.top, 0);
    t.clipRight = std::min(area.right, t.width);
    t.clipBottom = std::min(area.bottom, t.height);

    // The texture is looked up now: one released since SetRenderState draws as none.
    raster_.texture = nullptr;
    if (DWORD handle = renderStates_[D3DRENDERSTATE_TEXTUREHANDLE]) {
        if (Surface* texture = TextureHandles().Find(handle)) {
            raster_.texture = texture->RasterTexture();
            if (!raster_.texture) return DDERR_OUTOFMEMORY;  // no memory for its texels
        }
    }
    // Another device's draws into the target come first.
    FlushDrawsOn(*target_, this);
    const bool recorded = queue_.Draw(t, raster_, shape,
                                      static_cast<const raster::TLVertex*>(vertices),
                                      static_cast<int>(count), entry_.path);
    raster_.texture = nullptr;
    Recorded();
    if (!recorded) return DDERR_OUTOFMEMORY;
    target_->PixelsChanged();
    return D3D_OK;
}

bool Device::RecordClear(const raster::Target& target, const raster::Rect& rect, std::uint32_t argb,
                         bool clearColor, bool clearZ) {
    FlushDrawsOn(*target_, this);
    const bool recorded = queue_.Clear(target, rect, argb, clearColor, 1.0f, clearZ);
    Recorded();
    return recorded;
}

void Device::Recorded() {
    // Without memory for a place on the pending list nothing would carry the commands out
    // before the surfaces are read: they are carried out now instead.
    if (listed_ || !queue_.Pending()) return;
    if (AddPending(this))
        listed_ = true;
    else
        FlushDraws();
}

bool Device::DrawsUse(const Surface& surface) const {
    // A surface can be involved as a drawing target or as a texture, so both its memory and its
    // texels are looked up.
    return queue_.Uses(surface.Memory()) || queue_.Uses(surface.Texels());
}

void Device::SubmitDraws() {
    // The frame before ends its present first, so that the window shows it before the next
    // one's present writes there again.
    if (presentWindow_) {
        queue_.Wait();
        EndPresent();
    }
    queue_.Submit();
}

void Device::FlushDraws() {
    RemovePending(this);
    listed_ = false;
    queue_.Flush();
    EndPresent();
}

bool Device::PresentInto(HWND window, const RECT& visible, int srcX, int srcY,
                         const platform::PixelBuffer& format) {
    // A frame carried out at once (one drawing thread) is presented by the plain copy.
    SubmitDraws();
    if (!queue_.InFlight()) return false;
    platform::PixelBuffer pixels;
    if (!QuibBeginWindowWrite(window, &visible, &format, &pixels, &FinishPresent, this))
        return false;
    const raster::PresentCopy copy{
        {srcX, srcY, srcX + pixels.width, srcY + pixels.height}, pixels.top, pixels.pitch};
    if (!queue_.Present(copy)) {
        QuibEndWindowWrite(window, this);
        return false;
    }
    presentWindow_ = window;
    return true;
}

void Device::EndPresent() {
    if (!presentWindow_) return;
    const HWND window = presentWindow_;
    presentWindow_ = nullptr;
    // The window shows the frame now: its copy onto the screen uses the drawing threads too.
    LentThreads lent;
    QuibEndWindowWrite(window, this);
}

void Device::FinishPresent(void* device) {
    auto* d = static_cast<Device*>(device);
    d->queue_.Wait();
    d->presentWindow_ = nullptr;  // the window layer ends the write itself
}

}  // namespace runtime::ddraw
