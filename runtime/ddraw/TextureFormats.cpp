// EnumTextureFormats: the formats a texture surface can have, in a fixed order (or the order
// the settings give).
#include <cstring>
#include <string>
#include <vector>

#include "ddraw/Device.h"
#include "ddraw/Formats.h"
#include "ddraw/Settings.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

// Offers each texture format to the callback in list order, stopping early if it cancels; a null
// callback is refused before anything is listed.
HRESULT Device::EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, LPVOID context) {
    if (HRESULT hr = Injected("IDirect3DDevice2", "EnumTextureFormats")) return hr;
    if (!callback) return DDERR_INVALIDPARAMS;
    const Settings& s = CurrentSettings();
    std::vector<std::string> names;
    // Copying the names is the step that can run out of memory, and it is finished before the
    // first callback, so a failure here reports no formats at all.
    const bool listed = support::WithMemory([&] {
        if (s.customTextureFormats) {
            names = s.textureFormats;
        } else {
            int count = 0;
            const char* const* defaults = DefaultTextureFormatNames(count);
            names.assign(defaults, defaults + count);
        }
    });
    if (!listed) return DDERR_OUTOFMEMORY;
    for (const std::string& name : names) {
        // Built afresh for each format, so whatever a callback writes into it cannot reach the
        // next one.
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(DDSURFACEDESC);
        desc.dwFlags = DDSD_CAPS | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddpfPixelFormat = FindNamedFormat(name)->format;
        // Cancelling is a normal way to end, so the result is still D3D_OK.
        if (callback(&desc, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

}  // namespace runtime::ddraw
