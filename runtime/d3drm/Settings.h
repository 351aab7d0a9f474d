// Driver settings of the Retained Mode library for tests, read from the environment when the
// library loads (and again by the test hook QuibD3DRMReloadSettings):
//
//   QUIB_D3DRM_FAIL   "Method:N:code,..." the Nth call of a method fails with code, or with
//                     "null" answers D3DRM_OK without its object (see support/FailPlan.h;
//                     "Direct3DRMCreate" names the entry point).
#pragma once

#include <wintypes.h>

#include "support/FailPlan.h"

namespace runtime::d3drm {

void ReloadSettings();
support::FailPlan& Failures();

inline HRESULT Injected(const char* iface, const char* method) {
    return Failures().Check(iface, method);
}

// The same for a method that hands out an object through out (see support::InjectedFor).
template <class T>
std::optional<HRESULT> InjectedFor(const char* iface, const char* method, T** out) {
    return support::InjectedFor(Failures(), iface, method, out);
}

}  // namespace runtime::d3drm
