// A device context: where drawing lands (a memory DC's selected bitmap, memory a display driver
// owns, a window's client pixels, the screen) and the drawing state the calls share.
#pragma once

#include <quibpixels.h>

#include "gdi/GdiHandles.h"
#include "gdi/PixelCopy.h"

namespace platform::gdi {

enum class DcKind {
    Memory,  // CreateCompatibleDC: draws into its selected bitmap
    Buffer,  // QuibCreateBufferDC: draws into memory the caller owns and may change
    Window,  // GetDC(hwnd): a window's client area
    Screen,  // GetDC(NULL): the screen; queries only, drawing may land nowhere
};

// What SelectObject and the colour and mode setters change; the text module reads the font
// and colours from here.
struct DcState {
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

class DeviceContext : public GdiObject {
public:
    DeviceContext(DcKind kind, HWND window, const platform::PixelBuffer* external);
    ~DeviceContext() override;

    DcKind Kind() const { return kind_; }
    HWND Window() const { return window_; }

    // The pixels this DC draws on at this moment (looked up afresh on every call: a window may
    // have been resized, a driver may have swapped the palette). False when there are none;
    // a true result may still describe no memory (the screen), which HasPixels tells.
    bool Target(platform::PixelBuffer& out) const;

    // Tells the window backend that these pixels (in the DC's coordinates) changed.
    void Changed(const RECT& area) const;

    HBITMAP Bitmap() const { return bitmap_; }
    // Memory DCs only: makes bitmap current and returns the one it replaces.
    HBITMAP SwapBitmap(HBITMAP bitmap);

    DcState state;

private:
    DcKind kind_;
    HWND window_;
    const platform::PixelBuffer* external_;
    HBITMAP bitmap_ = nullptr;
};

// The DC behind a handle, or null.
inline DeviceContext* FindDc(HDC hdc) { return Find<DeviceContext>(hdc); }

// Runs draw(buffer) on the DC's pixels; draw returns the changed area (empty for none), which
// the window backend is told about. False when the DC is invalid or has no pixels.
template <class Draw>
bool DrawOn(HDC hdc, Draw&& draw) {
    DeviceContext* dc = FindDc(hdc);
    platform::PixelBuffer target;
    if (!dc || !dc->Target(target)) return false;
    if (!HasPixels(target)) return dc->Kind() == DcKind::Screen;
    RECT changed = draw(target);
    if (changed.right > changed.left && changed.bottom > changed.top) dc->Changed(changed);
    return true;
}

}  // namespace platform::gdi
