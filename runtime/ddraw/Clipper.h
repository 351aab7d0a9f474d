// A clipper bound to a window: a Blt onto the primary surface lands in that window's client
// area and nowhere else.
#pragma once

#include <ddraw.h>

#include "support/ComObject.h"

namespace runtime::ddraw {

class Clipper final : public IDirectDrawClipper, support::ComObject {
public:
    static HRESULT Create(DWORD flags, Clipper** out);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT GetHWnd(HWND* window) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;

    HWND Window() const { return window_; }

private:
    Clipper() = default;
    ~Clipper() override = default;

    HWND window_ = nullptr;
};

}  // namespace runtime::ddraw
