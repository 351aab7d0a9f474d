// A DirectDraw surface: the primary (the screen, shown through a clipper's window), an
// off-screen plain or 3D-device surface, a texture or a Z-buffer. Texture surfaces are also
// IDirect3DTexture2 objects and keep an A8R8G8B8 copy of their pixels for the rasterizer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <d3d.h>
#include <quibddi.h>

#include "ddraw/Formats.h"
#include "ddraw/PixelAccess.h"
#include "ddraw/VideoMemory.h"
#include "raster/Raster.h"
#include "support/ComObject.h"

namespace runtime::ddraw {

class DirectDraw;
class Palette;
class Clipper;

// Every DDSCAPS_ flag this runtime knows (others are refused as unknown).
inline constexpr DWORD kKnownSurfaceCaps =
    DDSCAPS_ALPHA | DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_FRONTBUFFER |
    DDSCAPS_OFFSCREENPLAIN | DDSCAPS_OVERLAY | DDSCAPS_PALETTE | DDSCAPS_PRIMARYSURFACE |
    DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY |
    DDSCAPS_VISIBLE | DDSCAPS_WRITEONLY | DDSCAPS_ZBUFFER | DDSCAPS_OWNDC | DDSCAPS_MIPMAP |
    DDSCAPS_ALLOCONLOAD | DDSCAPS_LOCALVIDMEM | DDSCAPS_NONLOCALVIDMEM;

class Surface final : public IDirectDrawSurface, public IDirect3DTexture2, support::ComObject {
public:
    // desc has been checked for size; the rest is checked here.
    static HRESULT Create(DirectDraw* owner, const DDSURFACEDESC& desc, Surface** out);

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }

    // IDirectDrawSurface
    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE surface) override;
    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE surface) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) override;
    HRESULT GetCaps(LPDDSCAPS caps) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT GetPalette(LPDIRECTDRAWPALETTE* palette) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override;
    HRESULT IsLost() override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT Unlock(LPVOID surfaceData) override;

    // IDirect3DTexture2
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) override;
    HRESULT Load(LPDIRECT3DTEXTURE2 source) override;

    // For the device, the viewport and the other surfaces.
    bool Lost() const { return lost_; }
    // Locked or lent to GDI: nobody else may touch the pixels.
    bool Busy() const { return locked_ || dc_; }
    bool IsPrimary() const { return (caps_ & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool IsZBuffer() const { return (caps_ & DDSCAPS_ZBUFFER) != 0; }
    DWORD Caps() const { return caps_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const DDPIXELFORMAT& Format() const { return format_; }
    Surface* AttachedZBuffer() const { return zbuffer_; }

    // The colour target for drawing (8-bit formats with their palette and inverse table).
    raster::Target ColorTarget();
    // After ColorTarget or CurrentRasterFormat(true): false when an 8-bit surface has no
    // inverse table, memory for it having been refused (its colours cannot be written then).
    bool WritingTablesReady() const;
    // The depth words of a Z-buffer.
    std::uint16_t* DepthWords() { return reinterpret_cast<std::uint16_t*>(memory_.get()); }
    int Pitch() const { return pitch_; }
    // The texels as the rasterizer reads them, converted afresh if the pixels changed; null when
    // memory for them cannot be had.
    const raster::Texture* RasterTexture();
    // The pixels changed behind the surface's back (drawing, a Blt into it).
    void PixelsChanged() { textureStale_ = true; }
    // The surface's memory and its texels as draws use them (null where it has none).
    const void* Memory() const { return memory_.get(); }
    const void* Texels() const { return texels_.empty() ? nullptr : texels_.data(); }
    // Pending draws into this surface, or sampling it, are carried out.
    void FlushDraws() const;
    // The surface loses its memory (contents undefined until Restore).
    void MarkLost() { lost_ = true; }

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* p) const;
    };

    Surface(DirectDraw* owner, DWORD caps, int width, int height, const DDPIXELFORMAT& format,
            DWORD zDepth);
    ~Surface() override;

    PixelView Pixels() const { return {memory_.get(), pitch_, StoredBits(format_)}; }
    std::uint8_t* Row(int y) const {
        return memory_.get() + static_cast<std::ptrdiff_t>(y) * pitch_;
    }
    // The palette the pixels are shown through: the surface's own, else the screen's.
    const PALETTEENTRY* ShownPalette(int& size);
    // The buffer GDI sees for this surface.
    platform::PixelBuffer GdiBuffer();
    // The rasterizer's view of the colour format, with the palette tables brought up to date
    // (the inverse table too when colours are to be written: render targets, Blt targets).
    raster::PixelFormat CurrentRasterFormat(bool forWriting);

    HRESULT BltToWindow(const RECT* destRect, Surface& source, const RECT& sourceRect);
    HRESULT BltBetweenSurfaces(const RECT& dest, Surface& source, const RECT& sourceRect);
    HRESULT Fill(const RECT& dest, DWORD flags, const DDBLTFX& fx);

    DirectDraw* owner_;  // one reference
    DWORD caps_;
    int width_, height_;
    int pitch_ = 0;
    DDPIXELFORMAT format_;  // as made, never changed
    // The rasterizer's view of format_ when it has no palette (every draw asks for it).
    bool palettized_;
    raster::PixelFormat plainFormat_;
    DWORD zDepth_;  // the depth asked for (Z-buffers; stored as 16-bit words)
    std::unique_ptr<std::uint8_t, FreeDeleter> memory_;
    VideoMemoryReservation video_;  // what the memory takes from the video memory budget

    bool lost_ = false;
    bool locked_ = false;
    HDC dc_ = nullptr;
    platform::PixelBuffer dcBuffer_;  // what dc_ draws into; must outlive it
    PALETTEENTRY screenPalette_[256] = {};

    Palette* palette_ = nullptr;  // one reference each
    Clipper* clipper_ = nullptr;
    Surface* zbuffer_ = nullptr;
    Surface* attachedTo_ = nullptr;  // a Z-buffer's host, not counted

    // 8-bit colour targets: the palette as 0x00RRGGBB and its inverse, for the version shown.
    std::uint32_t rasterPalette_[256] = {};
    std::vector<std::uint8_t> inverse_;
    unsigned long rasterPaletteVersion_ = 0;
    const void* rasterPaletteSource_ = nullptr;

    // Textures.
    DWORD textureHandle_ = 0;
    bool textureStale_ = true;
    unsigned long texturePaletteVersion_ = 0;
    std::vector<std::uint32_t> texels_;
    raster::Texture texture_;
};

}  // namespace runtime::ddraw
