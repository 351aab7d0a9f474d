// DirectDraw: the display object, surfaces, clippers and palettes, as the viewer and the Direct3D
// pieces use them. Interfaces carry only the methods somebody calls; records keep the sizes callers
// give as dwSize (nobody links binaries against these, but the sizes are checked).
#pragma once

#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

// Declares the DirectDraw contract shared by callers, the library and the Direct3D headers above
// it: result codes, caller-sized records, flag words and four COM interfaces. Control starts at
// the creation entry point, whose IDirectDraw object sets the cooperative level and then makes
// surfaces, palettes and clippers, the last two being attached to surfaces. A DDSURFACEDESC
// carries a surface request in and its pitch and pixel pointer out, with dwFlags naming the valid
// fields. Record sizes are fixed at compile time because callers pass them in dwSize.
struct IDirectDraw;
struct IDirectDrawSurface;
struct IDirectDrawClipper;
struct IDirectDrawPalette;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;

// ---------------------------------------------------------------------------------------------
// Result codes. DirectDraw's own codes live in facility 0x876 with the severity bit set.

#define MAKE_DDHRESULT(code) ((HRESULT)(0x88760000u | (unsigned)(code)))

#define DD_OK ((HRESULT)0)
// A success code although it is not DD_OK: the severity bit is clear, so a SUCCEEDED test passes
// and only a comparison with DD_OK tells the two apart.
#define DD_FALSE S_FALSE

// Worked value: 0x88760000 | 5 is 0x88760005. The top bit makes the HRESULT negative, which is
// what FAILED tests.
#define DDERR_ALREADYINITIALIZED MAKE_DDHRESULT(5)
#define DDERR_CANNOTATTACHSURFACE MAKE_DDHRESULT(10)
#define DDERR_CANNOTDETACHSURFACE MAKE_DDHRESULT(20)
#define DDERR_CURRENTLYNOTAVAIL MAKE_DDHRESULT(40)
#define DDERR_EXCEPTION MAKE_DDHRESULT(55)
#define DDERR_HEIGHTALIGN MAKE_DDHRESULT(90)
#define DDERR_INCOMPATIBLEPRIMARY MAKE_DDHRESULT(95)
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDCLIPLIST MAKE_DDHRESULT(110)
#define DDERR_INVALIDMODE MAKE_DDHRESULT(120)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_LOCKEDSURFACES MAKE_DDHRESULT(160)
#define DDERR_NO3D MAKE_DDHRESULT(170)
#define DDERR_NOALPHAHW MAKE_DDHRESULT(180)
#define DDERR_NOCLIPLIST MAKE_DDHRESULT(205)
#define DDERR_NOCOLORCONVHW MAKE_DDHRESULT(210)
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(212)
#define DDERR_NOCOLORKEY MAKE_DDHRESULT(215)
#define DDERR_NOCOLORKEYHW MAKE_DDHRESULT(220)
#define DDERR_NODIRECTDRAWSUPPORT MAKE_DDHRESULT(222)
#define DDERR_NOEXCLUSIVEMODE MAKE_DDHRESULT(225)
#define DDERR_NOFLIPHW MAKE_DDHRESULT(230)
#define DDERR_NOGDI MAKE_DDHRESULT(240)
#define DDERR_NOMIRRORHW MAKE_DDHRESULT(250)
#define DDERR_NOTFOUND MAKE_DDHRESULT(255)
#define DDERR_NOOVERLAYHW MAKE_DDHRESULT(260)
#define DDERR_NORASTEROPHW MAKE_DDHRESULT(280)
#define DDERR_NOROTATIONHW MAKE_DDHRESULT(290)
#define DDERR_NOSTRETCHHW MAKE_DDHRESULT(310)
#define DDERR_NOT4BITCOLOR MAKE_DDHRESULT(316)
#define DDERR_NOT4BITCOLORINDEX MAKE_DDHRESULT(317)
#define DDERR_NOT8BITCOLOR MAKE_DDHRESULT(320)
#define DDERR_NOTEXTUREHW MAKE_DDHRESULT(330)
#define DDERR_NOVSYNCHW MAKE_DDHRESULT(335)
#define DDERR_NOZBUFFERHW MAKE_DDHRESULT(340)
#define DDERR_NOZOVERLAYHW MAKE_DDHRESULT(350)
#define DDERR_OUTOFCAPS MAKE_DDHRESULT(360)
#define DDERR_OUTOFVIDEOMEMORY MAKE_DDHRESULT(380)
#define DDERR_OVERLAYCANTCLIP MAKE_DDHRESULT(382)
#define DDERR_OVERLAYCOLORKEYONLYONEACTIVE MAKE_DDHRESULT(384)
#define DDERR_PALETTEBUSY MAKE_DDHRESULT(387)
#define DDERR_COLORKEYNOTSET MAKE_DDHRESULT(400)
#define DDERR_SURFACEALREADYATTACHED MAKE_DDHRESULT(410)
#define DDERR_SURFACEALREADYDEPENDENT MAKE_DDHRESULT(420)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_CANTLOCKSURFACE MAKE_DDHRESULT(435)
#define DDERR_SURFACEISOBSCURED MAKE_DDHRESULT(440)
// 450 is 0x1C2, so this is 0x887601C2. It reports that the surface's memory is gone while the
// object still exists; Restore is the way back.
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_SURFACENOTATTACHED MAKE_DDHRESULT(460)
#define DDERR_TOOBIGHEIGHT MAKE_DDHRESULT(470)
#define DDERR_TOOBIGSIZE MAKE_DDHRESULT(480)
#define DDERR_TOOBIGWIDTH MAKE_DDHRESULT(490)
#define DDERR_UNSUPPORTEDFORMAT MAKE_DDHRESULT(510)
#define DDERR_UNSUPPORTEDMASK MAKE_DDHRESULT(520)
#define DDERR_VERTICALBLANKINPROGRESS MAKE_DDHRESULT(537)
// A passing state, not a broken call: the operation can be tried again, or the wait flag of Blt or
// Lock given so that the call does not return this.
#define DDERR_WASSTILLDRAWING MAKE_DDHRESULT(540)
#define DDERR_XALIGN MAKE_DDHRESULT(560)
#define DDERR_INVALIDDIRECTDRAWGUID MAKE_DDHRESULT(561)
#define DDERR_DIRECTDRAWALREADYCREATED MAKE_DDHRESULT(562)
#define DDERR_NODIRECTDRAWHW MAKE_DDHRESULT(563)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_NOEMULATION MAKE_DDHRESULT(565)
#define DDERR_REGIONTOOSMALL MAKE_DDHRESULT(566)
#define DDERR_CLIPPERISUSINGHWND MAKE_DDHRESULT(567)
#define DDERR_NOCLIPPERATTACHED MAKE_DDHRESULT(568)
#define DDERR_NOHWND MAKE_DDHRESULT(569)
#define DDERR_HWNDSUBCLASSED MAKE_DDHRESULT(570)
#define DDERR_HWNDALREADYSET MAKE_DDHRESULT(571)
#define DDERR_NOPALETTEATTACHED MAKE_DDHRESULT(572)
#define DDERR_NOPALETTEHW MAKE_DDHRESULT(573)
#define DDERR_BLTFASTCANTCLIP MAKE_DDHRESULT(574)
#define DDERR_NOBLTHW MAKE_DDHRESULT(575)
#define DDERR_NODDROPSHW MAKE_DDHRESULT(576)
#define DDERR_OVERLAYNOTVISIBLE MAKE_DDHRESULT(577)
#define DDERR_NOOVERLAYDEST MAKE_DDHRESULT(578)
#define DDERR_INVALIDPOSITION MAKE_DDHRESULT(579)
#define DDERR_NOTAOVERLAYSURFACE MAKE_DDHRESULT(580)
#define DDERR_EXCLUSIVEMODEALREADYSET MAKE_DDHRESULT(581)
#define DDERR_NOTFLIPPABLE MAKE_DDHRESULT(582)
#define DDERR_CANTDUPLICATE MAKE_DDHRESULT(583)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)
#define DDERR_CANTCREATEDC MAKE_DDHRESULT(585)
#define DDERR_NODC MAKE_DDHRESULT(586)
#define DDERR_WRONGMODE MAKE_DDHRESULT(587)
#define DDERR_IMPLICITLYCREATED MAKE_DDHRESULT(588)
#define DDERR_NOTPALETTIZED MAKE_DDHRESULT(589)
#define DDERR_UNSUPPORTEDMODE MAKE_DDHRESULT(590)
#define DDERR_NOMIPMAPHW MAKE_DDHRESULT(591)
#define DDERR_INVALIDSURFACETYPE MAKE_DDHRESULT(592)
#define DDERR_DCALREADYCREATED MAKE_DDHRESULT(620)
#define DDERR_CANTPAGELOCK MAKE_DDHRESULT(640)
#define DDERR_CANTPAGEUNLOCK MAKE_DDHRESULT(660)
// The Direct3D headers build their codes with the same macro from 705 up, so none equals a code in
// this list. 783 to 785 and 790 to 792 occur in both of those headers, and there only the
// interface that answered tells which meaning applies.
#define DDERR_NOTPAGELOCKED MAKE_DDHRESULT(680)
// General COM codes under DirectDraw names.
#define DDERR_UNSUPPORTED E_NOTIMPL
// This and its neighbours are general COM codes outside facility 0x876, so a check of the facility
// bits does not recognise every DDERR_ name.
#define DDERR_GENERIC E_FAIL
#define DDERR_NOTINITIALIZED CO_E_NOTINITIALIZED
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_INVALIDPARAMS E_INVALIDARG

// ---------------------------------------------------------------------------------------------
// Records.

struct DDCOLORKEY {
    // The key is an inclusive range of raw pixel values; a single colour has the same value in
    // both fields.
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
typedef DDCOLORKEY* LPDDCOLORKEY;

struct DDSCAPS {
    DWORD dwCaps;
};
typedef DDSCAPS* LPDDSCAPS;

struct DDPIXELFORMAT {
    // Eight 4-byte words, the union counting once, give the 32 that the assertion below checks.
    DWORD dwSize;   // 32
    DWORD dwFlags;  // DDPF_*
    DWORD dwFourCC;
    // One word under three names; dwFlags decides the reading: DDPF_RGB the bits per pixel,
    // DDPF_ZBUFFER the depth bits, DDPF_ALPHA the alpha bits.
    union {
        DWORD dwRGBBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
    };
    // Masks select bits within one pixel value. For 5-6-5 colour they are 0xF800, 0x07E0 and
    // 0x001F, which together cover all 16 bits.
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    // Meaningful only when dwFlags has DDPF_ALPHAPIXELS.
    DWORD dwRGBAlphaBitMask;
};
typedef DDPIXELFORMAT* LPDDPIXELFORMAT;
static_assert(sizeof(DDPIXELFORMAT) == 32);

// The surface description keeps its 108 bytes with a 64-bit lpSurface: the pointer takes the
// place of the reserved word before it, and the record is packed to 4 bytes.
#pragma pack(push, 4)
struct DDSURFACEDESC {
    DWORD dwSize;   // 108
    DWORD dwFlags;  // DDSD_*: which fields are valid
    DWORD dwHeight;
    DWORD dwWidth;
    // Bytes from one row to the next, which can be more than width times pixel size. Row y starts
    // at lpSurface + y * lPitch, so code that walks pixels must step by this and not by dwWidth.
    LONG lPitch;
    DWORD dwBackBufferCount;
    // The three share storage, so of DDSD_MIPMAPCOUNT, DDSD_ZBUFFERBITDEPTH and DDSD_REFRESHRATE
    // only one can describe this word at a time.
    union {
        DWORD dwMipMapCount;
        DWORD dwZBufferBitDepth;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    // Sits at offset 32 and takes 8 bytes. The packing lowers the record's alignment to 4, so the
    // pointer's own address may not be a multiple of 8.
    LPVOID lpSurface;  // set by Lock
    // Four keys of 8 bytes, offsets 40 to 71, each announced by its own DDSD_CK bit.
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
#pragma pack(pop)
typedef DDSURFACEDESC* LPDDSURFACEDESC;
// 32 bytes before the pointer, 8 for it, 32 of keys, 32 of pixel format and 4 of caps make 108.
// Without the packing, 8-byte alignment would pad the end to 112; with 4-byte pointers the sum is
// 104 and the build stops here.
static_assert(sizeof(DDSURFACEDESC) == 108);

// Driver capabilities (364 bytes). Only the leading fields carry meaning here; the tail is
// reserved and always zero.
struct DDCAPS {
    DWORD dwSize;  // 364
    DWORD dwCaps;  // DDCAPS_*
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwFXAlphaCaps;
    DWORD dwPalCaps;  // DDPCAPS_*
    DWORD dwSVCaps;
    DWORD dwAlphaBltConstBitDepths;
    DWORD dwAlphaBltPixelBitDepths;
    DWORD dwAlphaBltSurfaceBitDepths;
    DWORD dwAlphaOverlayConstBitDepths;
    DWORD dwAlphaOverlayPixelBitDepths;
    DWORD dwAlphaOverlaySurfaceBitDepths;
    // A set of DDBD_ bits, not a number of bits: 16 and 32 together are 0x400 | 0x100 = 0x500.
    DWORD dwZBufferBitDepths;  // DDBD_*
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DWORD dwMaxVisibleOverlays;
    DWORD dwCurrVisibleOverlays;
    DWORD dwNumFourCCCodes;
    DWORD dwAlignBoundarySrc;
    DWORD dwAlignSizeSrc;
    DWORD dwAlignBoundaryDest;
    DWORD dwAlignSizeDest;
    DWORD dwAlignStrideAlign;
    DWORD dwRops[8];
    DDSCAPS ddsCaps;  // DDSCAPS_* the driver can give surfaces
    // Fills the record up: 34 words come before it, and 34 + 57 = 91 words are 364 bytes. A field
    // added above must be taken out of this count.
    DWORD dwReserved[57];
};
typedef DDCAPS* LPDDCAPS;
static_assert(sizeof(DDCAPS) == 364);

// Effects of a Blt; only the fill colour is used (DDBLT_COLORFILL).
struct DDBLTFX {
    // The record is 12 bytes as declared here, and no assertion pins that, so sizeof is the value
    // to store.
    DWORD dwSize;
    // A raw pixel in the destination's format, not a COLORREF: full red is 0xF800 on a 5-6-5
    // surface, and on an 8-bit palettized one the value is a palette index.
    DWORD dwFillColor;
    DWORD dwFillDepth;
};
typedef DDBLTFX* LPDDBLTFX;

// ---------------------------------------------------------------------------------------------
// Flags.

// DDSURFACEDESC.dwFlags
#define DDSD_CAPS 0x00000001
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_ZBUFFERBITDEPTH 0x00000040
#define DDSD_ALPHABITDEPTH 0x00000080
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000
#define DDSD_CKDESTOVERLAY 0x00002000
#define DDSD_CKDESTBLT 0x00004000
#define DDSD_CKSRCOVERLAY 0x00008000
#define DDSD_CKSRCBLT 0x00010000
#define DDSD_MIPMAPCOUNT 0x00020000
#define DDSD_REFRESHRATE 0x00040000
// Exactly the OR of the DDSD_ bits above: 0xEF for the low seven, 0xF800 for the next five and
// 0x70000 for the last three. A new bit has to be added here too.
#define DDSD_ALL 0x0007F8EF

// DDSCAPS.dwCaps
#define DDSCAPS_ALPHA 0x00000002
#define DDSCAPS_BACKBUFFER 0x00000004
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_FRONTBUFFER 0x00000020
#define DDSCAPS_OFFSCREENPLAIN 0x00000040
#define DDSCAPS_OVERLAY 0x00000080
#define DDSCAPS_PALETTE 0x00000100
#define DDSCAPS_PRIMARYSURFACE 0x00000200
#define DDSCAPS_SYSTEMMEMORY 0x00000800
#define DDSCAPS_TEXTURE 0x00001000
// Needed on a surface that is to be the target of CreateDevice in d3d.h; an off-screen target
// would ask for 0x40 | 0x2000 = 0x2040.
#define DDSCAPS_3DDEVICE 0x00002000
#define DDSCAPS_VIDEOMEMORY 0x00004000
#define DDSCAPS_VISIBLE 0x00008000
#define DDSCAPS_WRITEONLY 0x00010000
#define DDSCAPS_ZBUFFER 0x00020000
#define DDSCAPS_OWNDC 0x00040000
#define DDSCAPS_MIPMAP 0x00400000
#define DDSCAPS_ALLOCONLOAD 0x04000000
#define DDSCAPS_LOCALVIDMEM 0x10000000
#define DDSCAPS_NONLOCALVIDMEM 0x20000000

// DDPIXELFORMAT.dwFlags
#define DDPF_ALPHAPIXELS 0x00000001
#define DDPF_ALPHA 0x00000002
#define DDPF_FOURCC 0x00000004
#define DDPF_PALETTEINDEXED4 0x00000008
#define DDPF_PALETTEINDEXEDTO8 0x00000010
// Goes together with DDPF_RGB, so an 8-bit palettized format has 0x60 in dwFlags and 8 in
// dwRGBBitCount.
#define DDPF_PALETTEINDEXED8 0x00000020
#define DDPF_RGB 0x00000040
#define DDPF_COMPRESSED 0x00000080
#define DDPF_RGBTOYUV 0x00000100
#define DDPF_YUV 0x00000200
#define DDPF_ZBUFFER 0x00000400
#define DDPF_PALETTEINDEXED1 0x00000800
#define DDPF_PALETTEINDEXED2 0x00001000

// Bit depths (Z-buffers, render targets).
#define DDBD_1 0x00004000
// The bits run opposite to the depths: a greater depth has a smaller value, so the numbers must
// not be compared to find the deeper format.
#define DDBD_2 0x00002000
#define DDBD_4 0x00001000
#define DDBD_8 0x00000800
#define DDBD_16 0x00000400
#define DDBD_24 0x00000200
#define DDBD_32 0x00000100

// DDCAPS.dwCaps
#define DDCAPS_3D 0x00000001
#define DDCAPS_BLT 0x00000040
#define DDCAPS_BLTSTRETCH 0x00000200
// A driver capability for DDCAPS.dwCaps. DDSCAPS_PALETTE, one letter longer, is a surface bit with
// another value, 0x100.
#define DDCAPS_PALETTE 0x00008000

// SetCooperativeLevel
#define DDSCL_FULLSCREEN 0x00000001
#define DDSCL_ALLOWREBOOT 0x00000002
#define DDSCL_NOWINDOWCHANGES 0x00000004
#define DDSCL_NORMAL 0x00000008
// Goes together with DDSCL_FULLSCREEN, giving 0x11; DDSCL_NORMAL is the windowed alternative to
// the pair.
#define DDSCL_EXCLUSIVE 0x00000010
#define DDSCL_ALLOWMODEX 0x00000040

// CreatePalette / GetCaps of a palette
#define DDPCAPS_4BIT 0x00000001
#define DDPCAPS_8BITENTRIES 0x00000002
#define DDPCAPS_8BIT 0x00000004
#define DDPCAPS_INITIALIZE 0x00000008
#define DDPCAPS_PRIMARYSURFACE 0x00000010
// Lets all 256 entries be set; without it entries 0 and 255 stay black and white. With
// DDPCAPS_8BIT the flags are 0x44.
#define DDPCAPS_ALLOW256 0x00000040
#define DDPCAPS_1BIT 0x00000100
#define DDPCAPS_2BIT 0x00000200

// Blt
#define DDBLT_ASYNC 0x00000200
// Takes the colour from the DDBLTFX argument, so fx must be given, and no source surface is
// involved.
#define DDBLT_COLORFILL 0x00000400
#define DDBLT_WAIT 0x01000000
#define DDBLT_DEPTHFILL 0x02000000

// Lock
#define DDLOCK_SURFACEMEMORYPTR 0x00000000
// Differs in value from DDBLT_WAIT, 0x01000000; the two are not interchangeable.
#define DDLOCK_WAIT 0x00000001
#define DDLOCK_READONLY 0x00000010
#define DDLOCK_WRITEONLY 0x00000020
#define DDLOCK_NOSYSLOCK 0x00000800

// DirectDrawEnumerate callback result
#define DDENUMRET_CANCEL 0
// The Direct3D enumerations reuse these values in callbacks that return HRESULT. There DD_OK,
// being 0, equals CANCEL and ends the enumeration, so a callback must return this 1 to go on.
#define DDENUMRET_OK 1

// ---------------------------------------------------------------------------------------------
// Interfaces.

struct IDirectDraw : IUnknown {
    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    // The flags fix how many entries are read: 256 for DDPCAPS_8BIT, 16 for DDPCAPS_4BIT.
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    // The caller sets dwSize to 108 and marks each field it filled in dwFlags. By COM's rule the
    // new surface arrives with one reference, which the caller must release.
    virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                  IUnknown* outer) = 0;
    // Either record may be null; each given one must have dwSize 364.
    virtual HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) = 0;
    // Has to come before CreateSurface; DDERR_NOCOOPERATIVELEVELSET is the code for leaving it
    // out.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
};

// The order of the methods is the vtable layout, so adding or moving one requires the library and
// its callers to be rebuilt together.
struct IDirectDrawSurface : IUnknown {
    virtual HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE surface) = 0;
    // A null rectangle means the whole surface. Rectangles of different sizes ask for stretching.
    virtual HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                        LPDDBLTFX fx) = 0;
    virtual HRESULT DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE surface) = 0;
    // Finds the attached surface whose caps include all of caps->dwCaps (one reference).
    virtual HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) = 0;
    virtual HRESULT GetCaps(LPDDSCAPS caps) = 0;
    // Each successful call must be paired with ReleaseDC before the surface is used in other ways.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT GetPalette(LPDIRECTDRAWPALETTE* palette) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT format) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) = 0;
    virtual HRESULT IsLost() = 0;
    // On success desc holds the pixel pointer and the pitch, valid only until Unlock. A null rect
    // locks the whole surface.
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    // Gives a lost surface its memory back but not its pixels, so the contents must be drawn again
    // afterwards.
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
    virtual HRESULT Unlock(LPVOID surfaceData) = 0;
};

struct IDirectDrawClipper : IUnknown {
    virtual HRESULT GetHWnd(HWND* window) = 0;
    // Ties the clip region to a window, so the clipper follows that window's visible area without
    // a list kept by the caller.
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
};

struct IDirectDrawPalette : IUnknown {
    virtual HRESULT GetCaps(LPDWORD caps) = 0;
    // base + count must stay within the palette: 10 and 236 reach entry 245 of a 256-entry one.
    virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) = 0;
    virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) = 0;
};

// ---------------------------------------------------------------------------------------------
// Entry points of ddraw.dll, looked up by name ("DirectDrawCreate", "DirectDrawEnumerateA").

typedef BOOL(CALLBACK* LPDDENUMCALLBACKA)(GUID* guid, LPSTR description, LPSTR name,
                                          LPVOID context);
typedef LPDDENUMCALLBACKA LPDDENUMCALLBACK;

// The type to cast the looked-up address to. A null driver selects the active display driver;
// otherwise it is a GUID as handed to the enumeration callback.
typedef HRESULT(WINAPI* LPDIRECTDRAWCREATE)(GUID* driver, LPDIRECTDRAW* dd, IUnknown* outer);
typedef HRESULT(WINAPI* LPDIRECTDRAWENUMERATEA)(LPDDENUMCALLBACKA callback, LPVOID context);

// ---------------------------------------------------------------------------------------------
// Interface identifiers (defined once, in the platform library).

QUIB_EXPORT const IID IID_IDirectDraw;
// Passed to QueryInterface. The same call with identifiers from d3d.h leads from a DirectDraw
// object to IDirect3D2 and from a texture surface to IDirect3DTexture2.
QUIB_EXPORT const IID IID_IDirectDrawSurface;
QUIB_EXPORT const IID IID_IDirectDrawClipper;
QUIB_EXPORT const IID IID_IDirectDrawPalette;

#pragma GCC visibility pop
