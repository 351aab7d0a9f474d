// Direct3D Immediate Mode: the Direct3D object of a DirectDraw object, its devices, textures,
// materials and viewports.
#pragma once

#include <d3dcaps.h>
#include <d3dtypes.h>
#include <ddraw.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

struct IDirect3D2;
struct IDirect3DDevice2;
struct IDirect3DTexture2;
struct IDirect3DMaterial2;
struct IDirect3DViewport;
struct IDirect3DViewport2;
typedef IDirect3D2* LPDIRECT3D2;
typedef IDirect3DDevice2* LPDIRECT3DDEVICE2;
typedef IDirect3DTexture2* LPDIRECT3DTEXTURE2;
typedef IDirect3DMaterial2* LPDIRECT3DMATERIAL2;
typedef IDirect3DViewport* LPDIRECT3DVIEWPORT;
typedef IDirect3DViewport2* LPDIRECT3DVIEWPORT2;

// ---------------------------------------------------------------------------------------------
// Result codes (DirectDraw's facility). Parameter errors answer DDERR_INVALIDPARAMS.

#define D3D_OK DD_OK
#define D3DERR_INVALID_DEVICE MAKE_DDHRESULT(705)
#define D3DERR_INITFAILED MAKE_DDHRESULT(706)
#define D3DERR_TEXTURE_LOAD_FAILED MAKE_DDHRESULT(731)
#define D3DERR_TEXTURE_BADSIZE MAKE_DDHRESULT(732)
#define D3DERR_MATERIAL_CREATE_FAILED MAKE_DDHRESULT(750)
#define D3DERR_SCENE_IN_SCENE MAKE_DDHRESULT(770)
#define D3DERR_SCENE_NOT_IN_SCENE MAKE_DDHRESULT(771)
#define D3DERR_VIEWPORTDATANOTSET MAKE_DDHRESULT(783)
#define D3DERR_VIEWPORTHASNODEVICE MAKE_DDHRESULT(784)
#define D3DERR_NOCURRENTVIEWPORT MAKE_DDHRESULT(785)
#define D3DERR_INVALIDPRIMITIVETYPE MAKE_DDHRESULT(790)
#define D3DERR_INVALIDVERTEXTYPE MAKE_DDHRESULT(791)
#define D3DERR_TEXTURE_NOT_LOADED MAKE_DDHRESULT(792)
#define D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY MAKE_DDHRESULT(794)
#define D3DERR_ZBUFF_NEEDS_VIDEOMEMORY MAKE_DDHRESULT(795)

// Enumeration callbacks return one of these.
#define D3DENUMRET_CANCEL DDENUMRET_CANCEL
#define D3DENUMRET_OK DDENUMRET_OK

// One device: its identifier, description text, name, hardware and software descriptions. A
// description whose dcmColorModel is 0 is not offered.
typedef HRESULT(CALLBACK* LPD3DENUMDEVICESCALLBACK)(GUID* guid, LPSTR description, LPSTR name,
                                                    LPD3DDEVICEDESC hardware,
                                                    LPD3DDEVICEDESC software, LPVOID context);
// One texture format: dwFlags DDSD_PIXELFORMAT with ddpfPixelFormat filled in.
typedef HRESULT(CALLBACK* LPD3DENUMTEXTUREFORMATSCALLBACK)(LPDDSURFACEDESC desc, LPVOID context);

// ---------------------------------------------------------------------------------------------
// Interfaces.

// Reached by QueryInterface of the DirectDraw object; shares its reference count.
struct IDirect3D2 : IUnknown {
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown* outer) = 0;
    virtual HRESULT CreateViewport(LPDIRECT3DVIEWPORT2* viewport, IUnknown* outer) = 0;
    // device: IID_IDirect3DMMXDevice, IID_IDirect3DRGBDevice, IID_IDirect3DRampDevice or a
    // hardware device's identifier from EnumDevices; target: a DDSCAPS_3DDEVICE surface.
    virtual HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE target,
                                 LPDIRECT3DDEVICE2* result) = 0;
};

struct IDirect3DDevice2 : IUnknown {
    virtual HRESULT GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC software) = 0;
    virtual HRESULT AddViewport(LPDIRECT3DVIEWPORT2 viewport) = 0;
    virtual HRESULT DeleteViewport(LPDIRECT3DVIEWPORT2 viewport) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback,
                                       LPVOID context) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) = 0;
    virtual HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE* target) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) = 0;
    virtual HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitive, D3DVERTEXTYPE vertexType,
                                  LPVOID vertices, DWORD count, DWORD flags) = 0;
};

// Reached by QueryInterface of a DDSCAPS_TEXTURE surface; shares its reference count.
struct IDirect3DTexture2 : IUnknown {
    virtual HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) = 0;
    // Copies the source texture's pixels (same size and format) into this one.
    virtual HRESULT Load(LPDIRECT3DTEXTURE2 source) = 0;
};

struct IDirect3DMaterial2 : IUnknown {
    virtual HRESULT SetMaterial(LPD3DMATERIAL material) = 0;
    virtual HRESULT GetMaterial(LPD3DMATERIAL material) = 0;
    virtual HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DMATERIALHANDLE handle) = 0;
};

struct IDirect3DViewport : IUnknown {
    virtual HRESULT GetViewport(LPD3DVIEWPORT data) = 0;
    virtual HRESULT SetViewport(LPD3DVIEWPORT data) = 0;
    // A material handle whose diffuse colour fills the target on Clear; 0 is black.
    virtual HRESULT SetBackground(D3DMATERIALHANDLE material) = 0;
    virtual HRESULT GetBackground(LPD3DMATERIALHANDLE material, LPBOOL valid) = 0;
    // Clears the rectangles (render-target pixels, within the viewport) on the device the
    // viewport was added to: D3DCLEAR_TARGET to the background, D3DCLEAR_ZBUFFER to far.
    virtual HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags) = 0;
};

struct IDirect3DViewport2 : IDirect3DViewport {};

// ---------------------------------------------------------------------------------------------
// Interface and device identifiers (defined once, in the platform library).

QUIB_EXPORT const IID IID_IDirect3D2;
QUIB_EXPORT const IID IID_IDirect3DDevice2;
QUIB_EXPORT const IID IID_IDirect3DTexture2;
QUIB_EXPORT const IID IID_IDirect3DMaterial2;
QUIB_EXPORT const IID IID_IDirect3DViewport;
QUIB_EXPORT const IID IID_IDirect3DViewport2;
QUIB_EXPORT const GUID IID_IDirect3DMMXDevice;
QUIB_EXPORT const GUID IID_IDirect3DRGBDevice;
QUIB_EXPORT const GUID IID_IDirect3DRampDevice;

#pragma GCC visibility pop
