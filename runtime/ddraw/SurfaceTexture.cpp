// The IDirect3DTexture2 side of a texture surface: its handle, Load from another texture, and
// the A8R8G8B8 copy the rasterizer samples, refreshed whenever the pixels or palette change.
#include "ddraw/Surface.h"

#include <cstring>

#include "ddraw/Device.h"
#include "ddraw/Handles.h"
#include "ddraw/Palette.h"
#include "ddraw/Settings.h"
#include "raster/Texels.h"

namespace runtime::ddraw {

HRESULT Surface::GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) {
    if (HRESULT hr = Injected("IDirect3DTexture2", "GetHandle")) return hr;
    if (!device || !handle) return DDERR_INVALIDPARAMS;
    if (!dynamic_cast<Device*>(device)) return DDERR_INVALIDOBJECT;
    if (!textureHandle_) textureHandle_ = TextureHandles().Add(this);
    if (!textureHandle_) return DDERR_OUTOFMEMORY;
    *handle = textureHandle_;
    return D3D_OK;
}

HRESULT Surface::Load(LPDIRECT3DTEXTURE2 source) {
    if (HRESULT hr = Injected("IDirect3DTexture2", "Load")) return hr;
    if (!source) return DDERR_INVALIDPARAMS;
    auto* src = dynamic_cast<Surface*>(source);
    if (!src) return DDERR_INVALIDOBJECT;
    if (src->width_ != width_ || src->height_ != height_ || !SameFormat(src->format_, format_)) {
        return D3DERR_TEXTURE_LOAD_FAILED;
    }
    if (lost_ || src->lost_) return DDERR_SURFACELOST;
    if (Busy() || src->Busy()) return DDERR_SURFACEBUSY;
    FlushDraws();
    src->FlushDraws();
    if (src != this) {
        const auto bytes = static_cast<std::size_t>(
            RowBytes(static_cast<std::uint64_t>(width_), StoredBits(format_)));
        for (int y = 0; y < height_; ++y) std::memcpy(Row(y), src->Row(y), bytes);
    }
    textureStale_ = true;
    return D3D_OK;
}

const raster::Texture* Surface::RasterTexture() {
    if (palette_ && palette_->Version() != texturePaletteVersion_) textureStale_ = true;
    if (!textureStale_) return &texture_;
    // Draws still to come may sample the texels about to be replaced, or draw the pixels
    // about to be read.
    FlushDraws();
    const raster::PixelFormat format = CurrentRasterFormat(false);
    if (!support::WithMemory([&] { texels_.resize(static_cast<std::size_t>(width_) * height_); }))
        return nullptr;
    ConvertToArgb(Pixels(), format, width_, height_, texels_.data());
    texture_ = raster::DescribeTexture(texels_.data(), width_, height_, width_,
                                       raster::FormatHasAlpha(format));
    texturePaletteVersion_ = palette_ ? palette_->Version() : 0;
    textureStale_ = false;
    return &texture_;
}

}  // namespace runtime::ddraw
