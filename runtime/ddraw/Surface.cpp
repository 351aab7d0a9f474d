// Surface life, description, locking, attachments, palette and clipper, loss and restore.
#include "ddraw/Surface.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <windows.h>

#include "ddraw/Clipper.h"
#include "ddraw/DirectDraw.h"
#include "ddraw/Handles.h"
#include "ddraw/Palette.h"
#include "ddraw/PendingDraws.h"
#include "ddraw/Settings.h"
#include "ddraw/SurfaceLoss.h"
#include "raster/Texels.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

namespace {

constexpr const char* kIface = "IDirectDrawSurface";

constexpr DWORD kKnownLockFlags = DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_WRITEONLY |
                                  DDLOCK_NOSYSLOCK;

}  // namespace

// Pairs with malloc-style allocation: memory owned through this deleter must not come from new.
void Surface::FreeDeleter::operator()(std::uint8_t* p) const { std::free(p); }

void Surface::FlushDraws() const { FlushDrawsOn(*this); }

Surface::Surface(DirectDraw* owner, DWORD caps, int width, int height, const DDPIXELFORMAT& format,
                 DWORD zDepth)
    : owner_(owner), caps_(caps), width_(width), height_(height), format_(format),
      palettized_(IsPalettized(format)), plainFormat_(RasterFormat(format)), zDepth_(zDepth) {
    // The surface holds a reference on its owner from here until the last line of the destructor.
    owner_->AddRef();
}

// Drawing threads may still be writing these pixels, so the flush comes before anything is taken
// apart. The owner's reference goes last because PrimaryGone is still called on it.
Surface::~Surface() {
    FlushDraws();
    UnregisterFromLoss(this);
    if (textureHandle_) TextureHandles().Remove(textureHandle_);
    if (zbuffer_) {
        // The Z-buffer can outlive this surface through other references, so its uncounted back
        // pointer is cleared before ours is released.
        zbuffer_->attachedTo_ = nullptr;
        zbuffer_->Release();
    }
    if (palette_) palette_->Release();
    if (clipper_) clipper_->Release();
    if (dc_) QuibDeleteBufferDC(dc_);
    if (IsPrimary()) owner_->PrimaryGone(this);
    owner_->Release();
}

// Only a surface with DDSCAPS_TEXTURE gives its texture interface; for others the second offer
// holds a null pointer.
HRESULT Surface::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), DDERR_INVALIDPARAMS, riid, out,
        support::Offer{static_cast<IDirectDrawSurface*>(this),
                       {IID_IUnknown, IID_IDirectDrawSurface}},
        support::Offer{(caps_ & DDSCAPS_TEXTURE) ? static_cast<IDirect3DTexture2*>(this) : nullptr,
                       {IID_IDirect3DTexture2}});
}

HRESULT Surface::AddAttachedSurface(LPDIRECTDRAWSURFACE surface) {
    if (HRESULT hr = Injected(kIface, "AddAttachedSurface")) return hr;
    if (!surface) return DDERR_INVALIDPARAMS;
    auto* z = dynamic_cast<Surface*>(surface);
    if (!z) return DDERR_INVALIDOBJECT;
    // Only a Z-buffer can be attached, and only to a surface that is neither a Z-buffer nor the
    // primary. Attachment is one to one and needs equal sizes, as the next two checks enforce.
    if (z == this || !z->IsZBuffer() || IsZBuffer() || IsPrimary())
        return DDERR_CANNOTATTACHSURFACE;
    if (zbuffer_ || z->attachedTo_) return DDERR_SURFACEALREADYATTACHED;
    if (z->width_ != width_ || z->height_ != height_) return DDERR_CANNOTATTACHSURFACE;
    FlushDraws();
    // The reference keeps z alive while attached; attachedTo_ is a plain pointer back and holds
    // none, so the two do not keep each other alive in a cycle.
    z->AddRef();
    z->attachedTo_ = this;
    zbuffer_ = z;
    return DD_OK;
}

HRESULT Surface::DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE surface) {
    if (HRESULT hr = Injected(kIface, "DeleteAttachedSurface")) return hr;
    if (flags != 0) return DDERR_INVALIDPARAMS;
    // Null detaches whatever is attached.
    if (surface && dynamic_cast<Surface*>(surface) != zbuffer_) return DDERR_SURFACENOTATTACHED;
    // Also catches a foreign object passed while nothing is attached: its failed cast gives null,
    // which equals zbuffer_ above.
    if (!zbuffer_) return DDERR_SURFACENOTATTACHED;
    FlushDraws();
    zbuffer_->FlushDraws();
    // Both links are cut before Release, which may destroy the Z-buffer.
    Surface* z = zbuffer_;
    zbuffer_ = nullptr;
    z->attachedTo_ = nullptr;
    z->Release();
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) {
    if (HRESULT hr = Injected(kIface, "GetAttachedSurface")) return hr;
    if (!caps || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (caps->dwCaps & ~kKnownSurfaceCaps) return DDERR_INVALIDPARAMS;
    // Every requested bit must be present in the Z-buffer's caps; a request of 0 matches whatever
    // is attached.
    if (!zbuffer_ || (zbuffer_->caps_ & caps->dwCaps) != caps->dwCaps) return DDERR_NOTFOUND;
    zbuffer_->AddRef();
    *surface = zbuffer_;
    return DD_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS caps) {
    if (HRESULT hr = Injected(kIface, "GetCaps")) return hr;
    if (!caps) return DDERR_INVALIDPARAMS;
    caps->dwCaps = caps_;
    return DD_OK;
}

HRESULT Surface::GetPalette(LPDIRECTDRAWPALETTE* palette) {
    if (HRESULT hr = Injected(kIface, "GetPalette")) return hr;
    if (!palette) return DDERR_INVALIDPARAMS;
    *palette = palette_;
    if (!palette_) return DDERR_NOPALETTEATTACHED;
    palette_->AddRef();
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format) {
    if (HRESULT hr = Injected(kIface, "GetPixelFormat")) return hr;
    if (!format || format->dwSize != sizeof(DDPIXELFORMAT)) return DDERR_INVALIDPARAMS;
    *format = format_;
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC desc) {
    if (HRESULT hr = Injected(kIface, "GetSurfaceDesc")) return hr;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    if (!IsPrimary()) desc->dwFlags |= DDSD_PITCH;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    desc->lPitch = pitch_;
    if (IsZBuffer()) {
        desc->dwFlags |= DDSD_ZBUFFERBITDEPTH;
        desc->dwZBufferBitDepth = zDepth_;
    }
    desc->ddpfPixelFormat = format_;
    desc->ddsCaps.dwCaps = caps_;
    return DD_OK;
}

HRESULT Surface::IsLost() {
    if (HRESULT hr = Injected(kIface, "IsLost")) return hr;
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::Restore() {
    if (HRESULT hr = Injected(kIface, "Restore")) return hr;
    if (!lost_) return DD_OK;
    // Finished first, so that no drawing lands in the memory after it is zeroed.
    FlushDraws();
    // The memory comes back; what it held is gone.
    if (memory_) std::memset(memory_.get(), 0, static_cast<std::size_t>(pitch_) * height_);
    lost_ = false;
    // Set wherever texels or their palette may have changed, as in Unlock and SetPalette.
    textureStale_ = true;
    return DD_OK;
}

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
    if (HRESULT hr = Injected(kIface, "Lock")) return hr;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC) || (flags & ~kKnownLockFlags) || event) {
        return DDERR_INVALIDPARAMS;
    }
    if (IsPrimary()) return DDERR_CANTLOCKSURFACE;
    if (lost_) return DDERR_SURFACELOST;
    if (Busy()) return DDERR_SURFACEBUSY;
    RECT area{0, 0, width_, height_};
    if (rect) {
        // Right and bottom are exclusive: 64 is allowed on a 64-wide surface. Empty and inverted
        // rectangles are refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > width_ || rect->bottom > height_ ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return DDERR_INVALIDRECT;
        }
        area = *rect;
    }
    // The caller gets a direct pointer, so pending drawing must be finished before it reads or
    // writes.
    FlushDraws();
    GetSurfaceDesc(desc);
    int bits = StoredBits(format_);
    // Byte of the first locked pixel: at 16 bits, left 10 is 20 bytes in; at 4 bits, left 5 gives
    // 20 / 8 = 2, the byte shared by pixels 4 and 5.
    desc->lpSurface = Row(area.top) + static_cast<std::ptrdiff_t>(area.left) * bits / 8;
    locked_ = true;
    return DD_OK;
}

HRESULT Surface::Unlock(LPVOID) {
    if (HRESULT hr = Injected(kIface, "Unlock")) return hr;
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // Lock does not record its flags, so a read-only lock marks the texels stale too.
    textureStale_ = true;
    return DD_OK;
}

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
    if (HRESULT hr = Injected(kIface, "SetClipper")) return hr;
    Clipper* next = nullptr;
    if (clipper) {
        next = dynamic_cast<Clipper*>(clipper);
        if (!next) return DDERR_INVALIDOBJECT;
        // Taken before the old reference is dropped, so setting the same clipper again cannot
        // destroy it. A null clipper just detaches.
        next->AddRef();
    }
    if (clipper_) clipper_->Release();
    clipper_ = next;
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    if (HRESULT hr = Injected(kIface, "SetPalette")) return hr;
    Palette* next = nullptr;
    if (palette) {
        next = dynamic_cast<Palette*>(palette);
        if (!next) return DDERR_INVALIDOBJECT;
        // The primary takes the desktop's palette whatever its depth; others must be indexed.
        if (!IsPrimary() && !IsPalettized(format_)) return DDERR_INVALIDPIXELFORMAT;
        next->AddRef();
    }
    // Recorded draws must finish with the old palette. This comes after the checks, so a refused
    // call changes nothing.
    FlushDraws();
    if (palette_) palette_->Release();
    palette_ = next;
    textureStale_ = true;
    if (dc_) dcBuffer_ = GdiBuffer();  // GDI reads the buffer afresh at each call
    return DD_OK;
}

}  // namespace runtime::ddraw
