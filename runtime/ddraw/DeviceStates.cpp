// Render and light states: which values each takes, and how they become the rasterizer's state.
#include "ddraw/Device.h"

#include <optional>

#include "ddraw/Handles.h"
#include "ddraw/Settings.h"

namespace runtime::ddraw {

namespace {

// Handed to Injected with the method name; a non-zero result there ends a call before its
// arguments are looked at.
constexpr const char* kIface = "IDirect3DDevice2";

struct Range {
    DWORD low, high;  // inclusive
};

// The values each render state accepts; states absent here (0, 42) do not exist.
std::optional<Range> RenderStateRange(int state) {
    // An empty result means the state does not exist, and GetRenderState and SetRenderState both
    // turn it into DDERR_INVALIDPARAMS. The answer therefore also guards the index into
    // renderStates_, so a state added here must have a slot in that array.
    constexpr Range kAny{0, 0xFFFFFFFF};
    constexpr Range kBool = kAny;  // non-zero is TRUE
    switch (state) {
    case D3DRENDERSTATE_TEXTUREHANDLE: return kAny;  // checked against the handles
    case D3DRENDERSTATE_ANTIALIAS: return Range{0, 3};
    case D3DRENDERSTATE_TEXTUREADDRESS:
    case D3DRENDERSTATE_TEXTUREADDRESSU:
    case D3DRENDERSTATE_TEXTUREADDRESSV: return Range{D3DTADDRESS_WRAP, D3DTADDRESS_BORDER};
    case D3DRENDERSTATE_FILLMODE: return Range{D3DFILL_POINT, D3DFILL_SOLID};
    case D3DRENDERSTATE_SHADEMODE: return Range{D3DSHADE_FLAT, D3DSHADE_PHONG};
    case D3DRENDERSTATE_ROP2: return Range{1, 16};
    case D3DRENDERSTATE_TEXTUREMAG:
    case D3DRENDERSTATE_TEXTUREMIN: return Range{D3DFILTER_NEAREST, D3DFILTER_LINEARMIPLINEAR};
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND: return Range{D3DBLEND_ZERO, D3DBLEND_BOTHINVSRCALPHA};
    case D3DRENDERSTATE_TEXTUREMAPBLEND: return Range{D3DTBLEND_DECAL, D3DTBLEND_ADD};
    case D3DRENDERSTATE_CULLMODE: return Range{D3DCULL_NONE, D3DCULL_CCW};
    case D3DRENDERSTATE_ZFUNC:
    case D3DRENDERSTATE_ALPHAFUNC: return Range{D3DCMP_NEVER, D3DCMP_ALWAYS};
    case D3DRENDERSTATE_FOGTABLEMODE: return Range{0, 3};
    case D3DRENDERSTATE_TEXTUREPERSPECTIVE:
    case D3DRENDERSTATE_WRAPU:
    case D3DRENDERSTATE_WRAPV:
    case D3DRENDERSTATE_ZENABLE:
    case D3DRENDERSTATE_MONOENABLE:
    case D3DRENDERSTATE_ZWRITEENABLE:
    case D3DRENDERSTATE_ALPHATESTENABLE:
    case D3DRENDERSTATE_LASTPIXEL:
    case D3DRENDERSTATE_DITHERENABLE:
    case D3DRENDERSTATE_ALPHABLENDENABLE:
    case D3DRENDERSTATE_FOGENABLE:
    case D3DRENDERSTATE_SPECULARENABLE:
    case D3DRENDERSTATE_ZVISIBLE:
    case D3DRENDERSTATE_SUBPIXEL:
    case D3DRENDERSTATE_SUBPIXELX:
    case D3DRENDERSTATE_STIPPLEDALPHA:
    case D3DRENDERSTATE_STIPPLEENABLE:
    case D3DRENDERSTATE_EDGEANTIALIAS:
    case D3DRENDERSTATE_COLORKEYENABLE: return kBool;
    case D3DRENDERSTATE_LINEPATTERN:
    case D3DRENDERSTATE_PLANEMASK:
    case D3DRENDERSTATE_ALPHAREF:
    case D3DRENDERSTATE_FOGCOLOR:
    case D3DRENDERSTATE_FOGTABLESTART:
    case D3DRENDERSTATE_FOGTABLEEND:
    case D3DRENDERSTATE_FOGTABLEDENSITY:
    case D3DRENDERSTATE_BORDERCOLOR: return kAny;
    default: return std::nullopt;
    }
}

// Apart from border, the number is passed on unchanged, so raster::Address has to number its modes
// as the D3DTADDRESS values do.
raster::Address AddressMode(DWORD mode) {
    // Border addressing clamps (no border colour is drawn).
    return mode == D3DTADDRESS_BORDER ? raster::Address::Clamp : static_cast<raster::Address>(mode);
}

raster::Filter FilterMode(DWORD filter) {
    // The mip-map filters sample one level the way their name's second part says.
    switch (filter) {
    case D3DFILTER_LINEAR:
    case D3DFILTER_MIPLINEAR:
    case D3DFILTER_LINEARMIPLINEAR: return raster::Filter::Linear;
    // D3DFILTER_LINEARMIPNEAREST also lands here and gives Nearest, while D3DFILTER_MIPLINEAR
    // above gives Linear.
    default: return raster::Filter::Nearest;
    }
}

}  // namespace

// Recomputes each derived field of raster_ from renderStates_, so the result does not depend on
// which state changed last. The enum casts check nothing: they rely on SetRenderState having
// refused values out of range, and on the raster enumerations sharing the Direct3D numbers.
void Device::UpdateRasterState() {
    const DWORD* rs = renderStates_;
    raster::RenderState& r = raster_;
    r.cull = static_cast<raster::Cull>(rs[D3DRENDERSTATE_CULLMODE]);
    // Any non-zero value counts as true. A caller that stores 2 reads 2 back, while the rasterizer
    // sees true.
    r.zEnable = rs[D3DRENDERSTATE_ZENABLE] != 0;
    r.zWrite = rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
    r.zFunc = static_cast<raster::Compare>(rs[D3DRENDERSTATE_ZFUNC]);
    r.alphaBlend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    r.srcBlend = static_cast<raster::Blend>(rs[D3DRENDERSTATE_SRCBLEND]);
    r.destBlend = static_cast<raster::Blend>(rs[D3DRENDERSTATE_DESTBLEND]);
    r.shade = static_cast<raster::Shade>(rs[D3DRENDERSTATE_SHADEMODE]);
    r.textureBlend = static_cast<raster::TextureBlend>(rs[D3DRENDERSTATE_TEXTUREMAPBLEND]);
    // The magnification filter alone decides the sampling; TEXTUREMIN is stored and can be read
    // back, but is not used here.
    r.filter = FilterMode(rs[D3DRENDERSTATE_TEXTUREMAG]);
    r.perspective = rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] != 0;
    // Each axis is read from its own state and TEXTUREADDRESS is not consulted, which is why
    // SetRenderState copies that one into both.
    r.addressU = AddressMode(rs[D3DRENDERSTATE_TEXTUREADDRESSU]);
    r.addressV = AddressMode(rs[D3DRENDERSTATE_TEXTUREADDRESSV]);
    r.specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) {
    if (HRESULT hr = Injected(kIface, "GetRenderState")) return hr;
    // The range is not needed for a read; asking for it only proves that the state is a valid
    // index.
    if (!value || !RenderStateRange(state)) return DDERR_INVALIDPARAMS;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (HRESULT hr = Injected(kIface, "SetRenderState")) return hr;
    std::optional<Range> range = RenderStateRange(state);
    if (!range || value < range->low || value > range->high) return DDERR_INVALIDPARAMS;
    // The range lets any number through for a texture handle, so it is looked up here. Zero passes
    // without a lookup, as HandleTable numbers its slots from 1. The check holds for the moment of
    // the call only: a handle removed later stays in renderStates_ and then resolves to null.
    if (state == D3DRENDERSTATE_TEXTUREHANDLE && value != 0 && !TextureHandles().Find(value)) {
        return DDERR_INVALIDPARAMS;
    }
    renderStates_[state] = value;
    // The last write wins: this replaces modes set earlier for U or V, while setting U or V
    // afterwards leaves the stored TEXTUREADDRESS as it was.
    if (state == D3DRENDERSTATE_TEXTUREADDRESS) {
        renderStates_[D3DRENDERSTATE_TEXTUREADDRESSU] = value;
        renderStates_[D3DRENDERSTATE_TEXTUREADDRESSV] = value;
    }
    // Has to come after the stores above, because it reads renderStates_.
    UpdateRasterState();
    return D3D_OK;
}

HRESULT Device::GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) {
    if (HRESULT hr = Injected(kIface, "GetLightState")) return hr;
    // The valid light states are consecutive, so these two comparisons keep the index below within
    // them.
    if (!value || state < D3DLIGHTSTATE_MATERIAL || state > D3DLIGHTSTATE_FOGDENSITY) {
        return DDERR_INVALIDPARAMS;
    }
    *value = lightStates_[state];
    return D3D_OK;
}

HRESULT Device::SetLightState(D3DLIGHTSTATETYPE state, DWORD value) {
    if (HRESULT hr = Injected(kIface, "SetLightState")) return hr;
    // Each case either returns an error, leaving the old value in place, or breaks to the common
    // store at the end. Nothing is derived from light states here, so raster_ needs no update.
    switch (state) {
    case D3DLIGHTSTATE_MATERIAL:
        if (value != 0 && !MaterialHandles().Find(value)) return DDERR_INVALIDPARAMS;
        break;
    case D3DLIGHTSTATE_COLORMODEL:
        if (value != D3DCOLOR_MONO && value != D3DCOLOR_RGB) return DDERR_INVALIDPARAMS;
        break;
    case D3DLIGHTSTATE_FOGMODE:
        // DWORD is unsigned, so this accepts exactly 0 to 3.
        if (value > 3) return DDERR_INVALIDPARAMS;
        break;
    case D3DLIGHTSTATE_AMBIENT:
    case D3DLIGHTSTATE_FOGSTART:
    case D3DLIGHTSTATE_FOGEND:
    case D3DLIGHTSTATE_FOGDENSITY: break;
    default: return DDERR_INVALIDPARAMS;
    }
    lightStates_[state] = value;
    return D3D_OK;
}

}  // namespace runtime::ddraw
