/*
 * Builds the list of 3D devices from the current settings and looks devices up in it by
 * identifier. Every entry carries a hardware and a software description, and exactly one of them
 * is filled in by Describe when the settings give a hardware device a colour model; the other has
 * only its size set. Nothing is cached: DeviceCatalog builds a new list on each call, so
 * FindDevice follows a change of settings at once.
 */
#include "ddraw/DeviceCatalog.h"

#include <cstring>

#include "ddraw/Settings.h"

namespace runtime::ddraw {

namespace {

D3DPRIMCAPS TriangleCaps(bool mono) {
    D3DPRIMCAPS c{};
    c.dwSize = sizeof(D3DPRIMCAPS);
    c.dwMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                   D3DPMISCCAPS_CULLCCW;
    c.dwRasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_SUBPIXEL;
    c.dwZCmpCaps = 0xFF;  // every comparison
    c.dwSrcBlendCaps = c.dwDestBlendCaps = 0x1FFF;
    c.dwAlphaCmpCaps = 0xFF;
    // Monochrome devices report flat and Gouraud colour only, while the others add alpha blending
    // in both shading modes.
    c.dwShadeCaps = mono ? (D3DPSHADECAPS_COLORFLATMONO | D3DPSHADECAPS_COLORGOURAUDMONO)
                         : (D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB |
                            D3DPSHADECAPS_ALPHAFLATBLEND | D3DPSHADECAPS_ALPHAGOURAUDBLEND);
    c.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
    c.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
    c.dwTextureBlendCaps = D3DPTBLENDCAPS_DECAL | D3DPTBLENDCAPS_MODULATE |
                           D3DPTBLENDCAPS_DECALALPHA | D3DPTBLENDCAPS_MODULATEALPHA |
                           D3DPTBLENDCAPS_COPY;
    c.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                             D3DPTADDRESSCAPS_CLAMP;
    return c;
}

// models is a set of D3DCOLOR bits, and zDepths a set of DDBD bits that is passed through
// unchanged.
D3DDEVICEDESC Describe(DWORD models, DWORD zDepths) {
    D3DDEVICEDESC d{};
    d.dwSize = sizeof(D3DDEVICEDESC);
    // The size is already set, so an empty description is still a valid structure; its colour
    // model of 0 marks the side as absent.
    if (models == 0) return d;  // not offered on this side
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRICAPS | D3DDD_DEVICERENDERBITDEPTH |
                D3DDD_DEVICEZBUFFERBITDEPTH | D3DDD_MAXVERTEXCOUNT | D3DDD_BCLIPPING;
    d.dcmColorModel = models;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                  D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY |
                  D3DDEVCAPS_TEXTUREVIDEOMEMORY;
    d.bClipping = TRUE;
    // This is an equality test, not a bit test. A device offering both models differs from
    // D3DCOLOR_MONO and so gets the RGB capabilities.
    d.dpcTriCaps = TriangleCaps(models == D3DCOLOR_MONO);
    // Only the size is filled in. The line capabilities stay 0, in keeping with DrawPrimitive,
    // which refuses lines.
    d.dpcLineCaps.dwSize = sizeof(D3DPRIMCAPS);
    d.dwDeviceRenderBitDepth = DDBD_8 | DDBD_16 | DDBD_24 | DDBD_32;
    d.dwDeviceZBufferBitDepth = zDepths;
    // The same limit as kMaxVertices in DeviceDraw.cpp; the two have to change together.
    d.dwMaxVertexCount = 65535;
    d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = d.dwMaxTextureHeight = 4096;
    return d;
}

DeviceEntry Software(const GUID& guid, const char* name, const char* description, DWORD model,
                     raster::Path path) {
    DeviceEntry e;
    e.guid = guid;
    e.name = name;
    e.description = description;
    // With no models the hardware side stays empty, and the entry's hardware flag keeps its
    // default of false.
    e.hardwareDesc = Describe(0, 0);
    e.softwareDesc = Describe(model, DDBD_16);
    e.path = path;
    return e;
}

// Hardware devices take the identifier {4C414851-00nn-4954-...}: "QHAL" and their index.
GUID HardwareGuid(std::size_t index) {
    // The identifier depends only on the position in the settings: index 2 gives
    // 4C414851-0002-4954. Reordering the hardware devices there therefore changes which one an
    // identifier means.
    GUID g{0x4C414851,
           static_cast<WORD>(index),
           0x4954,
           {0x9A, 0x51, 0x55, 0x49, 0x42, 0x48, 0x41, 0x4C}};
    return g;
}

}  // namespace

std::vector<DeviceEntry> DeviceCatalog() {
    const Settings& s = CurrentSettings();
    std::vector<DeviceEntry> list;
    list.push_back(Software(IID_IDirect3DRampDevice, "Ramp Emulation",
                            "Monochrome software rasterizer", D3DCOLOR_MONO, raster::Path::Scalar));
    list.push_back(Software(IID_IDirect3DRGBDevice, "RGB Emulation", "RGB software rasterizer",
                            D3DCOLOR_RGB, raster::Path::Scalar));
    // Leaving this entry out shifts later entries in the list but not the hardware identifiers,
    // which count from 0 on their own.
    if (!s.noMmx) {
        list.push_back(Software(IID_IDirect3DMMXDevice, "MMX HEL Driver",
                                "Vectorised RGB software rasterizer", D3DCOLOR_RGB,
                                raster::Path::Simd));
    }
    for (std::size_t i = 0; i < s.hardwareDevices.size(); ++i) {
        const HardwareDevice& hw = s.hardwareDevices[i];
        DeviceEntry e;
        e.guid = HardwareGuid(i);
        e.name = hw.name;
        e.description = "Hardware rasterizer";
        e.hardware = true;
        e.hardwareDesc = Describe(hw.colorModels, hw.zBufferDepths);
        // The reverse of a software entry: here the software side is the empty one.
        e.softwareDesc = Describe(0, 0);
        e.path = raster::Path::Simd;
        list.push_back(std::move(e));
    }
    return list;
}

bool FindDevice(REFCLSID guid, DeviceEntry& entry) {
    // The temporary list lives until the loop ends, so the matching entry can be moved out instead
    // of copied. When nothing matches, the caller's entry is left untouched.
    for (DeviceEntry& e : DeviceCatalog()) {
        if (e.guid == guid) {
            entry = std::move(e);
            return true;
        }
    }
    return false;
}

// Asks the settings directly, without building the list.
bool HasHardwareDevice() { return !CurrentSettings().hardwareDevices.empty(); }

}  // namespace runtime::ddraw
