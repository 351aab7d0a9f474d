/*
 * Creates clippers and keeps the window handle bound to them. The constructor is private, so
 * Create is the way to make one, and until SetHWnd succeeds GetHWnd answers DD_OK with a null
 * window.
 */
#include "ddraw/Clipper.h"

#include <new>

#include <windows.h>

#include "ddraw/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

HRESULT Clipper::Create(DWORD flags, Clipper** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Checked after the pointer is cleared, so bad flags leave the caller with null.
    if (flags != 0) return DDERR_INVALIDPARAMS;
    *out = new (std::nothrow) Clipper();
    return *out ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT Clipper::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(InjectedFor("IDirectDrawClipper", "QueryInterface", out),
                                DDERR_INVALIDPARAMS, riid, out,
                                support::Offer{static_cast<IDirectDrawClipper*>(this),
                                               {IID_IUnknown, IID_IDirectDrawClipper}});
}

HRESULT Clipper::GetHWnd(HWND* window) {
    if (HRESULT hr = Injected("IDirectDrawClipper", "GetHWnd")) return hr;
    if (!window) return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND window) {
    if (HRESULT hr = Injected("IDirectDrawClipper", "SetHWnd")) return hr;
    // The handle is checked when it is bound, not when it is read back. A refused call keeps the
    // former window.
    if (flags != 0 || !window || !IsWindow(window)) return DDERR_INVALIDPARAMS;
    window_ = window;
    return DD_OK;
}

}  // namespace runtime::ddraw
