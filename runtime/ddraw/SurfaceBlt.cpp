// Blt: copies between surfaces (converting formats, stretching by nearest pixel), colour and
// depth fills, and copies onto the primary surface, which land in the clipper's window.
#include "ddraw/Surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

#include "ddraw/BandCopy.h"
#include "ddraw/Clipper.h"
#include "ddraw/Device.h"
#include "ddraw/PendingDraws.h"
#include "ddraw/Settings.h"
#include "ddraw/SurfaceLoss.h"
#include "raster/Texels.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

namespace {

constexpr DWORD kKnownBltFlags = DDBLT_ASYNC | DDBLT_COLORFILL | DDBLT_WAIT | DDBLT_DEPTHFILL;

// Rectangles may be empty (a minimised window's client area is): such a copy does nothing.
bool ValidRect(const RECT& r) { return r.left <= r.right && r.top <= r.bottom; }
bool EmptyRect(const RECT& r) { return r.left == r.right || r.top == r.bottom; }

bool Inside(const RECT& r, int width, int height) {
    return ValidRect(r) && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

// Source coordinate for destination offset d of a span of dstLen mapped from srcLen.
int MapNearest(int d, int dstLen, int srcLen) {
    return static_cast<int>(static_cast<long long>(d) * srcLen / dstLen);
}

}  // namespace

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX fx) {
    if (HRESULT hr = Injected("IDirectDrawSurface", "Blt")) return hr;
    if (flags & ~kKnownBltFlags) return DDERR_INVALIDPARAMS;
    const DWORD fill = flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL);
    if (fill) {
        if (fill == (DDBLT_COLORFILL | DDBLT_DEPTHFILL) || !fx || fx->dwSize != sizeof(DDBLTFX) ||
            source || sourceRect) {
            return DDERR_INVALIDPARAMS;
        }
    } else if (!source) {
        return DDERR_INVALIDPARAMS;
    }
    Surface* src = nullptr;
    if (source) {
        src = dynamic_cast<Surface*>(source);
        if (!src) return DDERR_INVALIDOBJECT;
        if (src->IsPrimary()) return DDERR_UNSUPPORTED;  // the screen is not read back
    }
    if (lost_ || (src && src->lost_)) return DDERR_SURFACELOST;
    if (Busy() || (src && src->Busy())) return DDERR_SURFACEBUSY;
    // Pending draws land before the copy reads or overwrites their pixels. A present (onto the
    // primary) may instead have the frame's drawing threads copy them as they finish.
    FlushDraws();
    if (src && !IsPrimary()) src->FlushDraws();

    RECT srect{};
    if (src) {
        srect = sourceRect ? *sourceRect : RECT{0, 0, src->width_, src->height_};
        if (!Inside(srect, src->width_, src->height_)) return DDERR_INVALIDRECT;
    }
    if (IsPrimary()) {
        if (fill) return DDERR_UNSUPPORTED;
        HRESULT hr = DDERR_OUTOFMEMORY;  // for a stretched copy's buffer
        support::WithMemory([&] { hr = BltToWindow(destRect, *src, srect); });
        return hr;
    }
    RECT drect = destRect ? *destRect : RECT{0, 0, width_, height_};
    if (!Inside(drect, width_, height_)) return DDERR_INVALIDRECT;
    if (EmptyRect(drect) || (src && EmptyRect(srect))) return DD_OK;
    // A copy's buffers are had before a pixel is written.
    HRESULT hr = DDERR_OUTOFMEMORY;
    support::WithMemory(
        [&] { hr = fill ? Fill(drect, fill, *fx) : BltBetweenSurfaces(drect, *src, srect); });
    if (hr == DD_OK) PixelsChanged();
    return hr;
}

HRESULT Surface::Fill(const RECT& dest, DWORD flags, const DDBLTFX& fx) {
    if ((flags == DDBLT_DEPTHFILL) != IsZBuffer()) return DDERR_INVALIDPIXELFORMAT;
    std::uint32_t value = flags == DDBLT_DEPTHFILL ? fx.dwFillDepth : fx.dwFillColor;
    const PixelView view = Pixels();
    for (int y = dest.top; y < dest.bottom; ++y) {
        for (int x = dest.left; x < dest.right; ++x) WriteRaw(view, x, y, value);
    }
    return DD_OK;
}

HRESULT Surface::BltBetweenSurfaces(const RECT& dest, Surface& src, const RECT& srect) {
    if (IsZBuffer() != src.IsZBuffer()) return DDERR_INVALIDPIXELFORMAT;
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = srect.right - srect.left, sh = srect.bottom - srect.top;
    const bool stretch = dw != sw || dh != sh;
    auto sourceX = [&](int x) { return srect.left + (stretch ? MapNearest(x, dw, sw) : x); };
    auto sourceY = [&](int y) { return srect.top + (stretch ? MapNearest(y, dh, sh) : y); };

    // A copy within one surface reads from a snapshot, so overlapping areas come out right.
    PixelView from = src.Pixels();
    std::vector<std::uint8_t> snapshot;
    if (&src == this) {
        snapshot.assign(from.base, from.base + static_cast<std::size_t>(pitch_) * height_);
        from.base = snapshot.data();
    }
    const PixelView to = Pixels();

    // The same format copies values as they are (palettized indices too).
    if (IsZBuffer() || SameFormat(format_, src.format_)) {
        if (!stretch && to.bits >= 8) {
            const std::size_t bytes = static_cast<std::size_t>(dw) * (to.bits / 8);
            for (int y = 0; y < dh; ++y) {
                std::memmove(to.Row(dest.top + y) + dest.left * (to.bits / 8),
                             from.Row(srect.top + y) + srect.left * (to.bits / 8), bytes);
            }
            return DD_OK;
        }
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                WriteRaw(to, dest.left + x, dest.top + y, ReadRaw(from, sourceX(x), sourceY(y)));
            }
        }
        return DD_OK;
    }
    const raster::PixelFormat srcFormat = src.CurrentRasterFormat(false);
    const raster::PixelFormat dstFormat = CurrentRasterFormat(true);
    if (!WritingTablesReady()) return DDERR_OUTOFMEMORY;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(sw)),
        out(static_cast<std::size_t>(dw));
    for (int y = 0; y < dh; ++y) {
        ReadRowArgb(from, srcFormat, sourceY(y), srect.left, sw, line.data());
        for (int x = 0; x < dw; ++x) out[x] = line[sourceX(x) - srect.left];
        WriteRowArgb(to, dstFormat, dest.top + y, dest.left, dw, out.data());
    }
    return DD_OK;
}

HRESULT Surface::BltToWindow(const RECT* destRect, Surface& src, const RECT& srect) {
    if (!clipper_) return DDERR_NOCLIPPERATTACHED;
    HWND window = clipper_->Window();
    if (!window) return DDERR_NOHWND;
    RECT screen = destRect ? *destRect : RECT{0, 0, width_, height_};
    if (!ValidRect(screen)) return DDERR_INVALIDRECT;
    if (EmptyRect(screen) || EmptyRect(srect)) return DD_OK;

    // The destination in the window's client coordinates, cut to the client area. A window
    // that has gone shows nothing.
    POINT origin{0, 0};
    RECT client{};
    if (!IsWindow(window) || !ClientToScreen(window, &origin) || !GetClientRect(window, &client)) {
        return DD_OK;
    }
    const RECT dest{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
                    screen.bottom - origin.y};
    const RECT visible{std::max(dest.left, client.left), std::max(dest.top, client.top),
                       std::min(dest.right, client.right), std::min(dest.bottom, client.bottom)};
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = srect.right - srect.left, sh = srect.bottom - srect.top;
    if (visible.left < visible.right && visible.top < visible.bottom && dw == sw && dh == sh) {
        // The frame in flight copied into the window by its drawing threads: the present
        // returns at once, and whatever reads the window's pixels waits for them.
        if (Device* device = PresentingDevice(src)) {
            if (device->PresentInto(window, visible, srect.left + (visible.left - dest.left),
                                    srect.top + (visible.top - dest.top), src.GdiBuffer())) {
                CountPresentation();
                return DD_OK;
            }
        }
    }
    src.FlushDraws();
    if (visible.left < visible.right && visible.top < visible.bottom) {
        const int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
        platform::PixelBuffer buffer = src.GdiBuffer();
        int sx = srect.left + (visible.left - dest.left);
        int sy = srect.top + (visible.top - dest.top);
        std::vector<std::uint8_t> scaled;
        if (dw != sw || dh != sh) {
            // Stretch the visible part into a buffer of the source's format first.
            const PixelView from = src.Pixels();
            const int pitch = static_cast<int>(RowPitch(static_cast<std::uint64_t>(vw), from.bits));
            scaled.assign(static_cast<std::size_t>(pitch) * vh, 0);
            const PixelView to{scaled.data(), pitch, from.bits};
            for (int y = 0; y < vh; ++y) {
                int fromY = srect.top + MapNearest(visible.top - dest.top + y, dh, sh);
                for (int x = 0; x < vw; ++x) {
                    int fromX = srect.left + MapNearest(visible.left - dest.left + x, dw, sw);
                    WriteRaw(to, x, y, ReadRaw(from, fromX, fromY));
                }
            }
            buffer.top = scaled.data();
            buffer.width = vw;
            buffer.height = vh;
            buffer.pitch = pitch;
            sx = sy = 0;
        }
        HDC windowDc = ::GetDC(window);
        if (windowDc) {
            HDC sourceDc = QuibCreateBufferDC(&buffer);
            if (sourceDc) {
                // The picture's rows are copied by the drawing threads, which have just
                // finished the frame and are still awake; the Blt returns after the last row.
                {
                    LentThreads lent;
                    BitBlt(windowDc, visible.left, visible.top, vw, vh, sourceDc, sx, sy, SRCCOPY);
                }
                QuibDeleteBufferDC(sourceDc);
            }
            ::ReleaseDC(window, windowDc);
        }
    }
    CountPresentation();
    return DD_OK;
}

}  // namespace runtime::ddraw
