// Direct3D Retained Mode: the device wrapper around an Immediate Mode device, frames and
// viewports, as the viewer uses them (no meshes, lights or scene rendering).
#pragma once

#include <d3d.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

struct IDirect3DRM;
struct IDirect3DRM2;
struct IDirect3DRMDevice;
struct IDirect3DRMDevice2;
struct IDirect3DRMFrame;
struct IDirect3DRMFrame2;
struct IDirect3DRMViewport;
typedef IDirect3DRM* LPDIRECT3DRM;
typedef IDirect3DRM2* LPDIRECT3DRM2;
typedef IDirect3DRMDevice* LPDIRECT3DRMDEVICE;
typedef IDirect3DRMDevice2* LPDIRECT3DRMDEVICE2;
typedef IDirect3DRMFrame* LPDIRECT3DRMFRAME;
typedef IDirect3DRMFrame2* LPDIRECT3DRMFRAME2;
typedef IDirect3DRMViewport* LPDIRECT3DRMVIEWPORT;

// ---------------------------------------------------------------------------------------------
// Result codes.

#define D3DRM_OK DD_OK
#define D3DRMERR_BADOBJECT MAKE_DDHRESULT(781)
#define D3DRMERR_BADTYPE MAKE_DDHRESULT(782)
#define D3DRMERR_BADALLOC MAKE_DDHRESULT(783)
#define D3DRMERR_FACEUSED MAKE_DDHRESULT(784)
#define D3DRMERR_NOTFOUND MAKE_DDHRESULT(785)
#define D3DRMERR_NOTDONEYET MAKE_DDHRESULT(786)
#define D3DRMERR_FILENOTFOUND MAKE_DDHRESULT(787)
#define D3DRMERR_BADFILE MAKE_DDHRESULT(788)
#define D3DRMERR_BADDEVICE MAKE_DDHRESULT(789)
#define D3DRMERR_BADVALUE MAKE_DDHRESULT(790)
#define D3DRMERR_BADMAJORVERSION MAKE_DDHRESULT(791)
#define D3DRMERR_BADMINORVERSION MAKE_DDHRESULT(792)
#define D3DRMERR_UNABLETOEXECUTE MAKE_DDHRESULT(793)

// ---------------------------------------------------------------------------------------------
// Values.

typedef DWORD D3DRMRENDERQUALITY;
// A quality is a shade mode, a lighting switch and a fill mode ORed together.
#define D3DRMSHADE_FLAT 0
#define D3DRMSHADE_GOURAUD 1
#define D3DRMSHADE_PHONG 2
#define D3DRMSHADE_MASK 7
#define D3DRMLIGHT_OFF 0
#define D3DRMLIGHT_ON 8
#define D3DRMLIGHT_MASK 0x38
#define D3DRMFILL_POINTS 0
#define D3DRMFILL_WIREFRAME 0x40
#define D3DRMFILL_SOLID 0x80
#define D3DRMFILL_MASK 0x1C0
#define D3DRMRENDER_WIREFRAME (D3DRMSHADE_FLAT | D3DRMLIGHT_OFF | D3DRMFILL_WIREFRAME)
#define D3DRMRENDER_UNLITFLAT (D3DRMSHADE_FLAT | D3DRMLIGHT_OFF | D3DRMFILL_SOLID)
#define D3DRMRENDER_FLAT (D3DRMSHADE_FLAT | D3DRMLIGHT_ON | D3DRMFILL_SOLID)
#define D3DRMRENDER_GOURAUD (D3DRMSHADE_GOURAUD | D3DRMLIGHT_ON | D3DRMFILL_SOLID)
#define D3DRMRENDER_PHONG (D3DRMSHADE_PHONG | D3DRMLIGHT_ON | D3DRMFILL_SOLID)

typedef enum _D3DRMTEXTUREQUALITY {
    D3DRMTEXTURE_NEAREST = 0,
    D3DRMTEXTURE_LINEAR = 1,
    D3DRMTEXTURE_MIPNEAREST = 2,
    D3DRMTEXTURE_MIPLINEAR = 3,
    D3DRMTEXTURE_LINEARMIPNEAREST = 4,
    D3DRMTEXTURE_LINEARMIPLINEAR = 5,
    D3DRMTEXTURE_FORCE_DWORD = 0x7FFFFFFF,  // any 32-bit value may be passed
} D3DRMTEXTUREQUALITY;

// ---------------------------------------------------------------------------------------------
// Interfaces.

// What Direct3DRMCreate gives; the viewer only queries it for IDirect3DRM2.
struct IDirect3DRM : IUnknown {};

struct IDirect3DRM2 : IUnknown {
    // parent may be null (a root frame).
    virtual HRESULT CreateFrame(LPDIRECT3DRMFRAME parent, LPDIRECT3DRMFRAME2* frame) = 0;
    virtual HRESULT CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                        LPDIRECT3DRMDEVICE2* result) = 0;
    virtual HRESULT CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x,
                                   DWORD y, DWORD width, DWORD height,
                                   LPDIRECT3DRMVIEWPORT* viewport) = 0;
    virtual HRESULT SetDefaultTextureColors(DWORD colors) = 0;
    virtual HRESULT SetDefaultTextureShades(DWORD shades) = 0;
};

struct IDirect3DRMDevice : IUnknown {
    virtual HRESULT SetBufferCount(DWORD count) = 0;
    virtual DWORD GetBufferCount() = 0;
    virtual HRESULT SetDither(BOOL dither) = 0;
    virtual BOOL GetDither() = 0;
    virtual HRESULT SetShades(DWORD shades) = 0;
    virtual DWORD GetShades() = 0;
    virtual HRESULT SetQuality(D3DRMRENDERQUALITY quality) = 0;
    virtual D3DRMRENDERQUALITY GetQuality() = 0;
    virtual HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality) = 0;
    virtual D3DRMTEXTUREQUALITY GetTextureQuality() = 0;
    virtual DWORD GetWidth() = 0;
    virtual DWORD GetHeight() = 0;
    // Ends the frame on the device; the viewer presents the back buffer itself.
    virtual HRESULT Update() = 0;
};

struct IDirect3DRMDevice2 : IDirect3DRMDevice {
    virtual HRESULT GetDirect3DDevice2(LPDIRECT3DDEVICE2* device) = 0;
};

// Frames carry only a position here (no orientation or scale is ever set).
struct IDirect3DRMFrame : IUnknown {
    virtual HRESULT GetParent(LPDIRECT3DRMFRAME* parent) = 0;
    // reference null: world coordinates (every root frame sits in them).
    virtual HRESULT GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) = 0;
    virtual HRESULT SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y,
                                D3DVALUE z) = 0;
};

struct IDirect3DRMFrame2 : IDirect3DRMFrame {};

struct IDirect3DRMViewport : IUnknown {
    virtual HRESULT SetBack(D3DVALUE back) = 0;
    virtual D3DVALUE GetBack() = 0;
    virtual HRESULT SetFront(D3DVALUE front) = 0;
    virtual HRESULT GetCamera(LPDIRECT3DRMFRAME* camera) = 0;
    virtual DWORD GetWidth() = 0;
    virtual DWORD GetHeight() = 0;
    // The Immediate Mode viewport under this one (one reference).
    virtual HRESULT GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) = 0;
    // Colour to the Immediate Mode viewport's background, depth to far.
    virtual HRESULT Clear() = 0;
    // Marks a rectangle of the device for update (x2, y2 inclusive).
    virtual HRESULT ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) = 0;
};

// ---------------------------------------------------------------------------------------------
// Entry points of d3drm.dll, looked up by name ("Direct3DRMCreate", "D3DRMColorGetRed",
// "D3DRMColorGetGreen", "D3DRMColorGetBlue", "D3DRMCreateColorRGB").

typedef HRESULT(WINAPI* LPDIRECT3DRMCREATE)(LPDIRECT3DRM* d3drm);
typedef D3DVALUE(WINAPI* LPD3DRMCOLORGETRED)(D3DCOLOR color);
typedef D3DVALUE(WINAPI* LPD3DRMCOLORGETGREEN)(D3DCOLOR color);
typedef D3DVALUE(WINAPI* LPD3DRMCOLORGETBLUE)(D3DCOLOR color);
typedef D3DCOLOR(WINAPI* LPD3DRMCREATECOLORRGB)(D3DVALUE red, D3DVALUE green, D3DVALUE blue);

// ---------------------------------------------------------------------------------------------
// Interface identifiers (defined once, in the platform library).

QUIB_EXPORT const IID IID_IDirect3DRM;
QUIB_EXPORT const IID IID_IDirect3DRM2;
QUIB_EXPORT const IID IID_IDirect3DRMDevice;
QUIB_EXPORT const IID IID_IDirect3DRMDevice2;
QUIB_EXPORT const IID IID_IDirect3DRMFrame;
QUIB_EXPORT const IID IID_IDirect3DRMFrame2;
QUIB_EXPORT const IID IID_IDirect3DRMViewport;

#pragma GCC visibility pop
