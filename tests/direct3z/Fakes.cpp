/*
 * Carries out the fakes' larger methods: record the call, remember its arguments, then answer as
 * the test arranged. Apart from DrawPrimitive, each method here writes its log line first, so a
 * call that fails still shows in the log. FakeDirectDraw and FakeD3D make further fakes and keep
 * them in their own vectors, so pointers they hand out stay valid as long as the maker lives.
 * FakeRM instead hands out its two built-in members and counts a reference for the caller. On a
 * device, the texture and material set through the state calls are copied into each fan drawn
 * later.
 */
#include "Fakes.h"

#include <algorithm>
#include <cstring>

namespace fakes {

// A static local is built on first use, so the log exists whenever a fake first writes to it,
// whatever the order in which globals are constructed. It lives for the whole process, so lines
// from earlier work stay until ClearLog.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void ClearLog() { Log().clear(); }

// The match is plain text, so "Surface1" also picks up lines of "Surface10"; ending the prefix
// with the dot avoids that. An empty prefix returns the whole log.
std::vector<std::string> LogOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : Log()) {
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
}

// Everything not given stays zero, so code that reads other capabilities sees none.
D3DDEVICEDESC Description(DWORD colorModels, DWORD zDepths) {
    D3DDEVICEDESC d{};
    d.dwSize = sizeof(d);
    d.dcmColorModel = colorModels;
    d.dwDeviceZBufferBitDepth = zDepths;
    return d;
}

// Two results differ just when their first numbers differ. The fixed parts keep the identifier
// from being all zero even for MakeGuid(0).
GUID MakeGuid(DWORD first) {
    GUID g{};
    g.Data1 = first;
    g.Data2 = 0x1234;
    g.Data4[7] = 0x42;
    return g;
}

// ---- surfaces ----

HRESULT FakeSurface::AddAttachedSurface(LPDIRECTDRAWSURFACE s) {
    Note("AddAttachedSurface");
    attached = s;
    return DD_OK;
}

HRESULT FakeSurface::Blt(LPRECT dest, LPDIRECTDRAWSURFACE src, LPRECT srcRect, DWORD flags,
                         LPDDBLTFX) {
    Note("Blt");
    // A null rectangle leaves the one from an earlier call in place, so these fields describe this
    // call only if it passed them.
    if (dest) bltDest = *dest;
    if (srcRect) bltSource = *srcRect;
    bltFrom = src;
    bltFlags = flags;
    return bltResult;
}

HRESULT FakeSurface::GetDC(HDC* out) {
    Note("GetDC");
    // Checked first, so it wins over getDCResult. The caller's variable is left as it was.
    if (dcWithoutObject) return DD_OK;
    // A set failure is returned as it stands. With no failure set and no DC to give, the answer is
    // DDERR_CANTCREATEDC, so a surface fails here until a test gives it a DC.
    if (getDCResult != DD_OK || dc == nullptr)
        return getDCResult != DD_OK ? getDCResult : DDERR_CANTCREATEDC;
    *out = dc;
    return DD_OK;
}

HRESULT FakeSurface::ReleaseDC(HDC) {
    Note("ReleaseDC");
    return DD_OK;
}

HRESULT FakeSurface::GetSurfaceDesc(LPDDSURFACEDESC out) {
    Note("GetSurfaceDesc");
    *out = desc;
    // Written after the copy, so the size is right even if the stored description never had one.
    out->dwSize = sizeof(DDSURFACEDESC);
    return DD_OK;
}

HRESULT FakeSurface::IsLost() {
    Note("IsLost");
    return lost;
}

HRESULT FakeSurface::Restore() {
    Note("Restore");
    // The surface stops being lost even when restoreResult is a failure; the next IsLost then
    // answers DD_OK.
    lost = DD_OK;
    return restoreResult;
}

HRESULT FakeSurface::SetClipper(LPDIRECTDRAWCLIPPER) {
    Note("SetClipper");
    return DD_OK;
}

HRESULT FakeSurface::SetPalette(LPDIRECTDRAWPALETTE p) {
    Note("SetPalette");
    palette = p;
    return DD_OK;
}

HRESULT FakeClipper::SetHWnd(DWORD, HWND) {
    Note("SetHWnd");
    return setHWndResult;
}

// ---- DirectDraw ----

HRESULT FakeDirectDraw::CreateClipper(DWORD, LPDIRECTDRAWCLIPPER* clipper, IUnknown*) {
    Note("CreateClipper");
    // On failure no clipper is made and the caller's pointer is not written.
    if (clipperResult != DD_OK) return clipperResult;
    clippers.push_back(std::make_unique<FakeClipper>("Clipper"));
    *clipper = clippers.back().get();
    return DD_OK;
}

HRESULT FakeDirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                      LPDIRECTDRAWPALETTE* palette, IUnknown*) {
    Note("CreatePalette");
    palettes.push_back(std::make_unique<FakePalette>("Palette"));
    palettes.back()->flags = flags;
    // The caller must supply 16 entries with DDPCAPS_4BIT and 256 otherwise, since that many are
    // read.
    std::copy(entries, entries + ((flags & DDPCAPS_4BIT) ? 16 : 256), palettes.back()->entries);
    *palette = palettes.back().get();
    return DD_OK;
}

HRESULT FakeDirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                      IUnknown*) {
    Note("CreateSurface");
    // Numbers calls, not successes: if the first call fails, the second still makes "Surface2" and
    // looks up results under 2.
    const int n = static_cast<int>(surfaces.size()) + 1;
    auto planned = surfaceResults.find(n);
    auto made = std::make_unique<FakeSurface>("Surface" + std::to_string(n));
    made->desc = *desc;
    // Stored before the result is decided, so a test can inspect the description of a refused
    // surface and the numbering moves on.
    surfaces.push_back(std::move(made));
    if (planned != surfaceResults.end() && planned->second != DD_OK) {
        // The caller receives no object, so there is no reference for it to give back.
        surfaces.back()->refs = 0;
        return planned->second;
    }
    if (std::find(surfacesWithoutObject.begin(), surfacesWithoutObject.end(), n) !=
        surfacesWithoutObject.end()) {
        surfaces.back()->refs = 0;
        return DD_OK;
    }
    // Runs before the caller sees the surface, so a test can still set its DC or results in time
    // for the first use.
    if (onSurface) onSurface(*surfaces.back());
    *surface = surfaces.back().get();
    return DD_OK;
}

HRESULT FakeDirectDraw::GetCaps(LPDDCAPS driver, LPDDCAPS emulation) {
    Note("GetCaps");
    if (driver) *driver = driverCaps;
    if (emulation) {
        // The emulation layer reports no capabilities at all, only a valid size.
        std::memset(emulation, 0, sizeof(*emulation));
        emulation->dwSize = sizeof(*emulation);
    }
    return DD_OK;
}

HRESULT FakeDirectDraw::SetCooperativeLevel(HWND, DWORD flags) {
    Note("SetCooperativeLevel " + std::to_string(flags));
    return cooperativeResult;
}

// ---- Direct3D ----

HRESULT FakeMaterial::GetHandle(LPDIRECT3DDEVICE2 device, LPD3DMATERIALHANDLE h) {
    Note("GetHandle");
    // The device and handle are passed on even when handleResult is a failure.
    handleDevice = device;
    *h = handle;
    return handleResult;
}

HRESULT FakeD3D::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) {
    Note("EnumDevices");
    for (auto& d : devices) {
        // The callback takes writable strings, so it gets copies. They last for one turn of the
        // loop, and a callback that keeps a name must copy it.
        std::string description = d.name + " device";
        std::string name = d.name;
        // The callback's return value is not looked at, so every device in the list is reported.
        callback(&d.guid, description.data(), name.data(), &d.hardware, &d.software, context);
    }
    return D3D_OK;
}

HRESULT FakeD3D::CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown*) {
    Note("CreateMaterial");
    if (materialResult != D3D_OK) return materialResult;
    if (materialWithoutObject) return D3D_OK;
    // The name is built before the push and the handle after it, so both count from 1: the first
    // material is "Material1" with handle 0x501.
    materials.push_back(
        std::make_unique<FakeMaterial>("Material" + std::to_string(materials.size() + 1)));
    materials.back()->handle = 0x500 + static_cast<DWORD>(materials.size());
    *material = materials.back().get();
    return D3D_OK;
}

HRESULT FakeD3D::CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE t, LPDIRECT3DDEVICE2* result) {
    Note("CreateDevice");
    // Noted before any refusal, so the list shows which devices were tried and in which order,
    // including failed ones.
    created.push_back(device);
    target = t;
    if (std::find(failingDevices.begin(), failingDevices.end(), device) != failingDevices.end())
        return D3DERR_INITFAILED;
    if (std::find(devicesWithoutObject.begin(), devicesWithoutObject.end(), device) !=
        devicesWithoutObject.end())
        return D3D_OK;
    madeDevices.push_back(std::make_unique<FakeDevice>("Device"));
    *result = madeDevices.back().get();
    return D3D_OK;
}

// ---- device ----

HRESULT FakeDevice::EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, LPVOID context) {
    Note("EnumTextureFormats");
    // Each format goes out in a fresh description whose flags declare the pixel format alone.
    for (const auto& f : formats) {
        DDSURFACEDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = DDSD_PIXELFORMAT;
        d.ddpfPixelFormat = f;
        callback(&d, context);
    }
    return D3D_OK;
}

HRESULT FakeDevice::SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) {
    Note("SetCurrentViewport");
    currentViewport = viewport;
    return D3D_OK;
}

HRESULT FakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    Note("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    // Remembered so that fans drawn from now on carry this texture handle.
    if (state == D3DRENDERSTATE_TEXTUREHANDLE) texture = value;
    return D3D_OK;
}

HRESULT FakeDevice::SetLightState(D3DLIGHTSTATETYPE state, DWORD value) {
    Note("SetLightState " + std::to_string(state) + " " + std::to_string(value));
    if (state == D3DLIGHTSTATE_MATERIAL) material = value;
    return D3D_OK;
}

// Fans are many: they go to their own list, not the log.
HRESULT FakeDevice::DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                                  DWORD count, DWORD flags) {
    Fan f{};
    f.type = type;
    f.vertexType = vertexType;
    f.count = count;
    f.flags = flags;
    // Copies at most four vertices while count keeps the number passed: a call with 6 records
    // count 6 and the first four. Unused places stay zero.
    std::memcpy(f.v, vertices, sizeof(D3DTLVERTEX) * std::min<DWORD>(count, 4));
    f.texture = texture;
    f.material = material;
    fans.push_back(f);
    return D3D_OK;
}

// ---- viewports and Retained Mode ----

HRESULT FakeViewport2::SetBackground(D3DMATERIALHANDLE material) {
    Note("SetBackground " + std::to_string(material));
    background = material;
    return D3D_OK;
}

HRESULT FakeRMViewport::GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) {
    Note("GetDirect3DViewport");
    if (immediate == nullptr) return E_FAIL;
    // The caller gets its own reference and is expected to release it.
    immediate->AddRef();
    *viewport = immediate;
    return D3DRM_OK;
}

HRESULT FakeRMViewport::ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) {
    Note("ForceUpdate " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
         " " + std::to_string(y2));
    return D3DRM_OK;
}

HRESULT FakeRM::CreateDeviceFromD3D(LPDIRECT3D2, LPDIRECT3DDEVICE2, LPDIRECT3DRMDEVICE2* result) {
    Note("CreateDeviceFromD3D");
    if (deviceResult != D3DRM_OK) return deviceResult;
    // The same device is handed out by each call. It starts with one reference, so it stands at 2
    // after one creation and returns to 1 when the caller releases it.
    rmDevice.AddRef();
    *result = &rmDevice;
    return D3DRM_OK;
}

HRESULT FakeRM::CreateViewport(LPDIRECT3DRMDEVICE, LPDIRECT3DRMFRAME camera, DWORD x, DWORD y,
                               DWORD width, DWORD height, LPDIRECT3DRMVIEWPORT* result) {
    Note("CreateViewport");
    // Stored ahead of the result check, so a refused viewport still shows what was asked for.
    viewportCamera = camera;
    viewportRect[0] = x;
    viewportRect[1] = y;
    viewportRect[2] = width;
    viewportRect[3] = height;
    if (viewportResult != D3DRM_OK) return viewportResult;
    viewport.AddRef();
    *result = &viewport;
    return D3DRM_OK;
}

}  // namespace fakes
