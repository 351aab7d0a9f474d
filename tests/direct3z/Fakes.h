// Recording stand-ins for the DirectX objects the rendering layer holds, for tests that look at
// which calls it makes, in which order and with what. Every fake writes "name.Method" lines to
// one shared log; results can be set per fake. The test owns the fakes: Release only counts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <d3d.h>
#include <d3drm.h>
#include <ddraw.h>

namespace fakes {

// The shared call log.
std::vector<std::string>& Log();
// The log belongs to no single fake, so entries from set-up stay in it. Clear it just before the
// step under test when the expected lines should cover that step alone.
void ClearLog();
// The entries of the log that start with prefix, in order.
std::vector<std::string> LogOf(const std::string& prefix);

template <class I>
class Fake : public I {
public:
    // The name starts this fake's log lines, and LogOf matches by prefix. With fakes named
    // "Surface1" and "Surface10", the prefix "Surface1" finds the lines of both, while "Surface1."
    // finds only the first one's.
    explicit Fake(std::string n) : name(std::move(n)) {}
    virtual ~Fake() = default;

    // There are three outcomes: an identifier that was not registered fails, one registered with
    // null succeeds without an object, and one registered with an object hands that out with a new
    // reference. The query itself is not logged.
    HRESULT QueryInterface(REFIID riid, void** out) override {
        // Looked up with find because operator[] would add a null entry for an unknown identifier,
        // and the next query for it would then answer S_OK instead of E_NOINTERFACE.
        auto it = interfaces.find(Key(riid));
        if (it == interfaces.end()) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // Answered with no object: success without the interface.
        if (it->second == nullptr) return S_OK;
        *out = it->second;
        // The reference is counted on the object handed out, not on this fake. Its count goes from
        // 1 to 2, and the caller owes it one Release.
        static_cast<IUnknown*>(it->second)->AddRef();
        return S_OK;
    }
    // Unlike Release this leaves no log line, so check the balance of references through refs and
    // the order of releases through the log.
    ULONG AddRef() override { return ++refs; }
    // Nothing is deleted at 0, so the test can still read the fake's fields afterwards. One
    // Release too many takes refs from 0 to -1, which a test can see.
    ULONG Release() override {
        Log().push_back(name + ".Release");
        return --refs;
    }
    // The object QueryInterface hands out for riid; null answers S_OK without one.
    void Answer(REFIID riid, IUnknown* object) { interfaces[Key(riid)] = object; }

    std::string name;
    // Starts at 1 for the reference a creating call gives its caller, so a fake whose holders have
    // all let go stands at 0.
    long refs = 1;

protected:
    // Arguments worth checking are appended to what by the caller: SetDither(TRUE) on a fake named
    // "RMDevice" logs "RMDevice.SetDither 1".
    void Note(const std::string& what) { Log().push_back(name + "." + what); }

private:
    // Turns the identifier's raw bytes into a string, which a map can order. The length is passed
    // explicitly because a GUID may contain zero bytes, where a plain C string would end.
    static std::string Key(REFIID riid) {
        return std::string(reinterpret_cast<const char*>(&riid), sizeof(riid));
    }
    // These pointers are not owned and hold no reference, so an object registered through Answer
    // must live as long as this fake can be queried.
    std::map<std::string, IUnknown*> interfaces;
};

// ---------------------------------------------------------------------------------------------

class FakeSurface : public Fake<IDirectDrawSurface> {
public:
    using Fake::Fake;

    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE s) override;
    HRESULT Blt(LPRECT dest, LPDIRECTDRAWSURFACE src, LPRECT srcRect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE) override { return DD_OK; }
    HRESULT GetAttachedSurface(LPDDSCAPS, LPDIRECTDRAWSURFACE*) override { return E_FAIL; }
    // Succeeds without writing to the structure, as GetPixelFormat does below, so the caller goes
    // on with whatever it had put there.
    HRESULT GetCaps(LPDDSCAPS) override { return DD_OK; }
    HRESULT GetDC(HDC* dc) override;
    HRESULT GetPalette(LPDIRECTDRAWPALETTE*) override { return E_FAIL; }
    HRESULT GetPixelFormat(LPDDPIXELFORMAT) override { return DD_OK; }
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override;
    HRESULT IsLost() override;
    // Fails because the fake has no pixel memory to point at. Code that needs pixels from it has
    // to go through GetDC or Blt.
    HRESULT Lock(LPRECT, LPDDSURFACEDESC, DWORD, HANDLE) override { return E_FAIL; }
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT Unlock(LPVOID) override { return DD_OK; }

    DDSURFACEDESC desc{};  // as created
    HRESULT bltResult = DD_OK;
    HRESULT lost = DD_OK;
    HRESULT restoreResult = DD_OK;
    HRESULT getDCResult = DD_OK;
    bool dcWithoutObject = false;  // GetDC answers DD_OK without a DC
    RECT bltDest{}, bltSource{};
    DWORD bltFlags = 0;
    // Plain pointers that keep nothing alive by themselves, meant to be compared with the objects
    // the test knows.
    IDirectDrawSurface* bltFrom = nullptr;
    IDirectDrawPalette* palette = nullptr;
    IDirectDrawSurface* attached = nullptr;
    HDC dc = nullptr;  // handed out by GetDC when set
};

class FakePalette : public Fake<IDirectDrawPalette> {
public:
    using Fake::Fake;
    HRESULT GetCaps(LPDWORD caps) override {
        *caps = flags;
        return DD_OK;
    }
    // Neither this nor SetEntries copies anything: the caller's buffer stays as it was, and the
    // entries array below does not follow a later SetEntries.
    HRESULT GetEntries(DWORD, DWORD, DWORD, LPPALETTEENTRY) override { return DD_OK; }
    HRESULT SetEntries(DWORD, DWORD, DWORD, LPPALETTEENTRY) override { return DD_OK; }
    DWORD flags = 0;
    PALETTEENTRY entries[256]{};
};

class FakeClipper : public Fake<IDirectDrawClipper> {
public:
    using Fake::Fake;
    HRESULT GetHWnd(HWND*) override { return DD_OK; }
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT setHWndResult = DD_OK;
};

// Makes surfaces, palettes and clippers on demand; each call's result can be set.
class FakeDirectDraw : public Fake<IDirectDraw> {
public:
    using Fake::Fake;

    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT GetCaps(LPDDCAPS driver, LPDDCAPS emulation) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;

    // Results of the nth (1-based) call of CreateSurface; missing entries succeed.
    std::map<int, HRESULT> surfaceResults;
    // The nth calls of CreateSurface that answer DD_OK without a surface.
    std::vector<int> surfacesWithoutObject;
    HRESULT cooperativeResult = DD_OK;
    HRESULT clipperResult = DD_OK;
    DDCAPS driverCaps{};
    // The three vectors own what was made until this fake is destroyed, so a test can inspect a
    // surface after its last Release. Holding pointers also keeps each object's address the same
    // when a vector grows.
    std::vector<std::unique_ptr<FakeSurface>> surfaces;
    std::vector<std::unique_ptr<FakePalette>> palettes;
    std::vector<std::unique_ptr<FakeClipper>> clippers;
    // Called on every surface made, before it is handed out (to give it a DC, for instance).
    std::function<void(FakeSurface&)> onSurface;
};

// ---------------------------------------------------------------------------------------------

// The texture interface of a surface.
class FakeTexture : public Fake<IDirect3DTexture2> {
public:
    using Fake::Fake;
    // Succeeds even while handle is still 0, which stands for no texture. Give handle a value of
    // its own when the test must tell textures apart.
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE h) override {
        Note("GetHandle");
        handleDevice = device;
        *h = handle;
        return D3D_OK;
    }
    HRESULT Load(LPDIRECT3DTEXTURE2 source) override {
        Note("Load");
        // Recorded before loadResult is returned, so a load that is set to fail still shows its
        // source.
        loadedFrom = source;
        return loadResult;
    }
    D3DTEXTUREHANDLE handle = 0;
    IDirect3DDevice2* handleDevice = nullptr;
    IDirect3DTexture2* loadedFrom = nullptr;
    HRESULT loadResult = D3D_OK;
};

class FakeMaterial : public Fake<IDirect3DMaterial2> {
public:
    using Fake::Fake;
    HRESULT SetMaterial(LPD3DMATERIAL m) override {
        // Copied by value, since the caller's structure may be a local that is gone when the test
        // looks. The copy is made even when setResult is a failure.
        material = *m;
        Note("SetMaterial");
        return setResult;
    }
    HRESULT GetMaterial(LPD3DMATERIAL m) override {
        *m = material;
        return D3D_OK;
    }
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DMATERIALHANDLE h) override;
    D3DMATERIAL material{};
    D3DMATERIALHANDLE handle = 0;
    IDirect3DDevice2* handleDevice = nullptr;
    HRESULT setResult = D3D_OK;
    HRESULT handleResult = D3D_OK;
};

// One device as EnumDevices reports it.
struct DeviceEntry {
    // The fields have no default values, so an entry should be brace-initialised. Otherwise both
    // descriptions hold undefined contents.
    GUID guid;
    std::string name;
    D3DDEVICEDESC hardware;
    D3DDEVICEDESC software;
};

// FakeD3D keeps devices through unique_ptr before the class is defined. Destroying a FakeD3D needs
// the complete type, so the definition must stay in this header.
class FakeDevice;

class FakeD3D : public Fake<IDirect3D2> {
public:
    using Fake::Fake;
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override;
    HRESULT CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown* outer) override;
    // Always fails. With these fakes the Immediate Mode viewport is the one set as immediate in
    // FakeRMViewport.
    HRESULT CreateViewport(LPDIRECT3DVIEWPORT2*, IUnknown*) override { return E_FAIL; }
    HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE target,
                         LPDIRECT3DDEVICE2* result) override;

    std::vector<DeviceEntry> devices;
    // Devices (by identifier) whose creation fails, or answers D3D_OK without a device.
    std::vector<GUID> failingDevices;
    std::vector<GUID> devicesWithoutObject;
    std::vector<GUID> created;  // every CreateDevice asked for, in order
    IDirectDrawSurface* target = nullptr;
    HRESULT materialResult = D3D_OK;
    bool materialWithoutObject = false;  // CreateMaterial answers D3D_OK without a material
    std::vector<std::unique_ptr<FakeMaterial>> materials;
    std::vector<std::unique_ptr<FakeDevice>> madeDevices;
};

// A fan as DrawPrimitive received it, with the texture and material current at the time.
struct Fan {
    D3DPRIMITIVETYPE type;
    D3DVERTEXTYPE vertexType;
    DWORD count;
    DWORD flags;
    // A copy, because DrawFrame refills one four-vertex buffer before each fan, and a stored
    // pointer would show the last fan everywhere. There is room for four vertices and no more.
    D3DTLVERTEX v[4];
    DWORD texture;
    DWORD material;
};

class FakeDevice : public Fake<IDirect3DDevice2> {
public:
    using Fake::Fake;
    // Reports success but fills in neither description. The capabilities a test sets are those in
    // the DeviceEntry list of FakeD3D.
    HRESULT GetCaps(LPD3DDEVICEDESC, LPD3DDEVICEDESC) override { return D3D_OK; }
    HRESULT AddViewport(LPDIRECT3DVIEWPORT2) override { return D3D_OK; }
    HRESULT DeleteViewport(LPDIRECT3DVIEWPORT2) override { return D3D_OK; }
    HRESULT EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, LPVOID context) override;
    // Logged together with EndScene so that a test can check which calls fall between the two. The
    // fake does not enforce the pairing itself.
    HRESULT BeginScene() override {
        Note("BeginScene");
        return D3D_OK;
    }
    HRESULT EndScene() override {
        Note("EndScene");
        return D3D_OK;
    }
    HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) override;
    HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE*) override { return E_FAIL; }
    // Fails, so code cannot save a state here and put it back later.
    HRESULT GetRenderState(D3DRENDERSTATETYPE, LPDWORD) override { return E_FAIL; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetLightState(D3DLIGHTSTATETYPE, LPDWORD) override { return E_FAIL; }
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                          DWORD count, DWORD flags) override;

    std::vector<DDPIXELFORMAT> formats;  // offered by EnumTextureFormats, in order
    std::vector<Fan> fans;
    // The current handles, which each Fan takes a copy of. 0 means none, and DrawFrame promises to
    // leave both at 0, so they can be checked again after a frame.
    DWORD texture = 0, material = 0;
    // Still valid to compare after the frame has released its viewport, since Release on a fake
    // frees nothing.
    IDirect3DViewport2* currentViewport = nullptr;
};

class FakeViewport2 : public Fake<IDirect3DViewport2> {
public:
    using Fake::Fake;
    HRESULT GetViewport(LPD3DVIEWPORT) override { return D3D_OK; }
    HRESULT SetViewport(LPD3DVIEWPORT) override { return D3D_OK; }
    HRESULT SetBackground(D3DMATERIALHANDLE material) override;
    HRESULT GetBackground(LPD3DMATERIALHANDLE, LPBOOL) override { return D3D_OK; }
    // Not logged: the clear that shows up in the log is the Retained Mode one, FakeRMViewport's
    // Clear.
    HRESULT Clear(DWORD, LPD3DRECT, DWORD) override { return D3D_OK; }
    D3DMATERIALHANDLE background = 0;
};

class FakeRMViewport : public Fake<IDirect3DRMViewport> {
public:
    using Fake::Fake;
    HRESULT SetBack(D3DVALUE b) override {
        // Stored before the result is returned, so GetBack gives the new value even when
        // setBackResult is a failure.
        back = b;
        Note("SetBack");
        return setBackResult;
    }
    D3DVALUE GetBack() override { return back; }
    HRESULT SetFront(D3DVALUE) override { return D3DRM_OK; }
    HRESULT GetCamera(LPDIRECT3DRMFRAME*) override { return E_FAIL; }
    // The size is always 0 by 0 here, so code under test must get the picture's size from
    // elsewhere, as DrawFrame does from its targets.
    DWORD GetWidth() override { return 0; }
    DWORD GetHeight() override { return 0; }
    HRESULT GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) override;
    HRESULT Clear() override {
        Note("Clear");
        return D3DRM_OK;
    }
    HRESULT ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) override;

    D3DVALUE back = 0;
    HRESULT setBackResult = D3DRM_OK;
    FakeViewport2* immediate = nullptr;
};

// The setters put their value into the log line and store nothing, so SetShades(32) is checked as
// "RMDevice.SetShades 32". The getters return fixed values whatever was set.
class FakeRMDevice : public Fake<IDirect3DRMDevice2> {
public:
    using Fake::Fake;
    HRESULT SetBufferCount(DWORD n) override {
        Note("SetBufferCount " + std::to_string(n));
        return D3DRM_OK;
    }
    DWORD GetBufferCount() override { return 0; }
    HRESULT SetDither(BOOL d) override {
        Note("SetDither " + std::to_string(d));
        return D3DRM_OK;
    }
    BOOL GetDither() override { return FALSE; }
    HRESULT SetShades(DWORD n) override {
        Note("SetShades " + std::to_string(n));
        return D3DRM_OK;
    }
    DWORD GetShades() override { return 0; }
    HRESULT SetQuality(D3DRMRENDERQUALITY q) override {
        Note("SetQuality " + std::to_string(q));
        return D3DRM_OK;
    }
    D3DRMRENDERQUALITY GetQuality() override { return 0; }
    HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY q) override {
        Note("SetTextureQuality " + std::to_string(q));
        return D3DRM_OK;
    }
    D3DRMTEXTUREQUALITY GetTextureQuality() override { return D3DRMTEXTURE_NEAREST; }
    DWORD GetWidth() override { return 0; }
    DWORD GetHeight() override { return 0; }
    HRESULT Update() override {
        Note("Update");
        return D3DRM_OK;
    }
    // Fails, so the caller has to keep the Immediate Mode device it passed to CreateDeviceFromD3D.
    HRESULT GetDirect3DDevice2(LPDIRECT3DDEVICE2*) override { return E_FAIL; }
};

class FakeRM : public Fake<IDirect3DRM2> {
public:
    using Fake::Fake;
    HRESULT CreateFrame(LPDIRECT3DRMFRAME, LPDIRECT3DRMFRAME2*) override { return E_FAIL; }
    HRESULT CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                LPDIRECT3DRMDEVICE2* result) override;
    HRESULT CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x, DWORD y,
                           DWORD width, DWORD height, LPDIRECT3DRMVIEWPORT* viewport) override;
    HRESULT SetDefaultTextureColors(DWORD n) override {
        Note("SetDefaultTextureColors " + std::to_string(n));
        return D3DRM_OK;
    }
    HRESULT SetDefaultTextureShades(DWORD n) override {
        Note("SetDefaultTextureShades " + std::to_string(n));
        return D3DRM_OK;
    }

    HRESULT deviceResult = D3DRM_OK;
    HRESULT viewportResult = D3DRM_OK;
    // The device and viewport are members rather than made on demand, so a test can set their
    // results, such as viewport.setBackResult, before the code under test asks for them.
    FakeRMDevice rmDevice{"RMDevice"};
    FakeRMViewport viewport{"Viewport"};
    DWORD viewportRect[4] = {};
    IDirect3DRMFrame* viewportCamera = nullptr;
};

// A device description offering the colour models and Z-buffer depths given.
D3DDEVICEDESC Description(DWORD colorModels, DWORD zDepths);
// FakeD3D's lists pick devices by identifier, so the devices of one test need different ones.
GUID MakeGuid(DWORD first);

}  // namespace fakes
