// The per-pixel arithmetic, one scalar definition of each step. The reference loops call these
// directly; the vector loops compute the same steps lane by lane with the same operations (and
// call these for the lanes of rarer states), which is what keeps every path's pixels identical.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "raster/Raster.h"
#include "raster/Texels.h"

namespace runtime::raster::detail {

// ---- floating point, with the semantics of the SSE instructions the vector loops use ----

// cvttss2si: truncation; NaN and values beyond int give INT32_MIN.
inline int32_t TruncToInt(float f) { return _mm_cvtt_ss2si(_mm_set_ss(f)); }

// Rounding down, then cvttss2si: INT32_MIN for NaN and for values beyond int, as the vector
// floor (roundps) followed by the conversion gives. Truncation is corrected down by one where
// it rounded up (negative fractions), except where it already gave INT32_MIN.
inline int32_t FloorToInt(float f) {
    const int32_t t = TruncToInt(f);
    return static_cast<float>(t) > f && t != INT32_MIN ? t - 1 : t;
}

// maxps / minps: the second operand where the comparison fails (NaN included).
inline float MaxF(float a, float b) { return a > b ? a : b; }
inline float MinF(float a, float b) { return a < b ? a : b; }

inline int32_t DepthValue(float z) {
    return TruncToInt(MinF(MaxF(z, 0.0f), 1.0f) * 65535.0f + 0.5f);
}

inline int32_t ChannelValue(float c) { return TruncToInt(MinF(MaxF(c, 0.0f), 255.0f) + 0.5f); }

// ---- 8-bit channel arithmetic ----

// round(x / 255) for 0 <= x <= 65025.
inline uint32_t Div255(uint32_t x) {
    const uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}
inline uint32_t Mul8(uint32_t a, uint32_t b) { return Div255(a * b); }

inline uint32_t Channel(uint32_t argb, int i) { return (argb >> (8 * i)) & 0xFF; }  // 0 b .. 3 a

inline uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline bool DepthPasses(Compare f, int32_t value, int32_t stored) {
    switch (f) {
    case Compare::Never: return false;
    case Compare::Less: return value < stored;
    case Compare::Equal: return value == stored;
    case Compare::LessEqual: return value <= stored;
    case Compare::Greater: return value > stored;
    case Compare::NotEqual: return value != stored;
    case Compare::GreaterEqual: return value >= stored;
    case Compare::Always: return true;
    }
    return false;
}

// ---- pixel formats ----

enum class FormatKind : uint8_t { Argb8888, Generic, Palette };

struct FormatInfo {
    FormatKind kind = FormatKind::Generic;
    int bitsPerPixel = 32;
    int bytes = 4;  // 0 for 4-bit pixels
    bool hasAlpha = false;
    uint32_t mask[4] = {};  // b, g, r, a (the byte order of 0xAARRGGBB)
    int shift[4] = {};
    int bits[4] = {};
    const uint32_t* palette = nullptr;
    int paletteSize = 0;  // 16 or 256
    const uint8_t* inverse = nullptr;
};

// Any format a surface can hold, 4-bit palettized included. False for a malformed one.
bool DecodePixelFormat(const PixelFormat& format, FormatInfo& info);
// The formats drawn into: all but 4-bit ones, which hold textures only.
bool DecodeFormat(const PixelFormat& format, FormatInfo& info);

// Widens an n-bit channel value to 8 bits by repeating its bits.
inline uint32_t ExpandBits(uint32_t v, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return bits == 8 ? v : v >> (bits - 8);
    uint32_t r = v << (8 - bits);
    for (int s = bits; s < 8; s += bits) r |= r >> s;
    return r & 0xFF;
}

inline uint32_t NarrowBits(uint32_t c, int bits) {
    if (bits <= 0) return 0;
    return bits >= 8 ? c << (bits - 8) : c >> (8 - bits);
}

inline uint32_t RawToArgb(const FormatInfo& f, uint32_t raw) {
    if (f.kind == FormatKind::Palette) return 0xFF000000u | (f.palette[raw & 0xFF] & 0xFFFFFF);
    uint32_t out = f.hasAlpha ? 0 : 0xFF000000u;
    for (int i = 0; i < 4; ++i) {
        if (f.bits[i] == 0) continue;
        out |= ExpandBits((raw & f.mask[i]) >> f.shift[i], f.bits[i]) << (8 * i);
    }
    return out;
}

inline uint32_t ArgbToRaw(const FormatInfo& f, uint32_t argb) {
    if (f.kind == FormatKind::Palette) {
        const uint32_t key = ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x3E0) | ((argb >> 3) & 0x1F);
        return f.inverse ? f.inverse[key] : NearestIndex(f.palette, f.paletteSize, argb & 0xFFFFFF);
    }
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= (NarrowBits(Channel(argb, i), f.bits[i]) << f.shift[i]) & f.mask[i];
    return out;
}

inline uint32_t ReadPixel(const FormatInfo& f, const uint8_t* row, int x) {
    return RawToArgb(f, LoadRaw(row + x * f.bytes, f.bytes));
}
inline void WritePixel(const FormatInfo& f, uint8_t* row, int x, uint32_t argb) {
    StoreRaw(row + x * f.bytes, f.bytes, ArgbToRaw(f, argb));
}

// ---- textures ----

struct TexInfo {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0, pitch = 0;
    float fwidth = 0, fheight = 0;
    uint32_t wMask = 0, hMask = 0;  // size - 1 where the size is a power of two
    bool pow2Wrap = false;          // both sizes powers of two and both axes wrap
    bool linear = false;
    bool hasAlpha = false;
    Address addressU = Address::Wrap, addressV = Address::Wrap;
};

inline int32_t AddressTexel(int32_t i, int size, uint32_t pow2Mask, Address mode) {
    switch (mode) {
    case Address::Clamp: return i < 0 ? 0 : (i >= size ? size - 1 : i);
    case Address::Mirror: {
        const int64_t period = 2 * static_cast<int64_t>(size);
        int64_t m = static_cast<int64_t>(i) % period;
        if (m < 0) m += period;
        return static_cast<int32_t>(m < size ? m : period - 1 - m);
    }
    case Address::Wrap:
    default:
        if (pow2Mask) return static_cast<int32_t>(static_cast<uint32_t>(i) & pow2Mask);
        {
            int32_t m = i % size;
            return m < 0 ? m + size : m;
        }
    }
}

inline uint32_t TexelAt(const TexInfo& t, int32_t ix, int32_t iy) {
    const int32_t x = AddressTexel(ix, t.width, t.wMask, t.addressU);
    const int32_t y = AddressTexel(iy, t.height, t.hMask, t.addressV);
    return t.texels[static_cast<int64_t>(y) * t.pitch + x];
}

// tx, ty in texels (the texture coordinate times the size); texel i spans [i, i + 1).
inline uint32_t SampleTexture(const TexInfo& t, float tx, float ty) {
    uint32_t texel;
    if (!t.linear) {
        texel = TexelAt(t, FloorToInt(tx), FloorToInt(ty));
    } else {
        const float sx = tx - 0.5f, sy = ty - 0.5f;
        const int32_t ix = FloorToInt(sx), iy = FloorToInt(sy);
        int32_t fx = TruncToInt((sx - static_cast<float>(ix)) * 256.0f);
        int32_t fy = TruncToInt((sy - static_cast<float>(iy)) * 256.0f);
        fx = fx < 0 ? 0 : (fx > 255 ? 255 : fx);
        fy = fy < 0 ? 0 : (fy > 255 ? 255 : fy);
        const int32_t ix1 = static_cast<int32_t>(static_cast<uint32_t>(ix) + 1u);
        const int32_t iy1 = static_cast<int32_t>(static_cast<uint32_t>(iy) + 1u);
        const uint32_t c00 = TexelAt(t, ix, iy), c10 = TexelAt(t, ix1, iy);
        const uint32_t c01 = TexelAt(t, ix, iy1), c11 = TexelAt(t, ix1, iy1);
        texel = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t top = Channel(c00, i) * (256 - fx) + Channel(c10, i) * fx;
            const uint32_t bottom = Channel(c01, i) * (256 - fx) + Channel(c11, i) * fx;
            texel |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << (8 * i);
        }
    }
    return t.hasAlpha ? texel : texel | 0xFF000000u;
}

// The texture stage: texel and interpolated diffuse colour -> source colour.
inline uint32_t CombineTexture(TextureBlend mode, bool texHasAlpha, uint32_t tex,
                               uint32_t diffuse) {
    uint32_t out = 0;
    switch (mode) {
    case TextureBlend::Decal:
    case TextureBlend::DecalMask:
    case TextureBlend::Copy: return tex;
    case TextureBlend::Modulate:
    case TextureBlend::ModulateMask:
        for (int i = 0; i < 3; ++i) out |= Mul8(Channel(tex, i), Channel(diffuse, i)) << (8 * i);
        return out | ((texHasAlpha ? tex : diffuse) & 0xFF000000u);
    case TextureBlend::ModulateAlpha:
        for (int i = 0; i < 4; ++i) out |= Mul8(Channel(tex, i), Channel(diffuse, i)) << (8 * i);
        return out;
    case TextureBlend::DecalAlpha: {
        const uint32_t a = Channel(tex, 3);
        for (int i = 0; i < 3; ++i)
            out |= Div255(Channel(diffuse, i) * (255 - a) + Channel(tex, i) * a) << (8 * i);
        return out | (diffuse & 0xFF000000u);
    }
    case TextureBlend::Add:
        for (int i = 0; i < 3; ++i) {
            const uint32_t s = Channel(tex, i) + Channel(diffuse, i);
            out |= (s > 255 ? 255 : s) << (8 * i);
        }
        return out | (diffuse & 0xFF000000u);
    }
    return tex;
}

inline uint32_t AddSpecular(uint32_t c, uint32_t specular) {
    uint32_t out = c & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t s = Channel(c, i) + Channel(specular, i);
        out |= (s > 255 ? 255 : s) << (8 * i);
    }
    return out;
}

// A blend factor for channel i (0 b, 1 g, 2 r, 3 a) of source s and destination d. BothSrcAlpha
// and BothInvSrcAlpha are resolved into a pair of plain factors before drawing.
inline uint32_t BlendFactor(Blend f, int i, uint32_t s, uint32_t d) {
    switch (f) {
    case Blend::Zero: return 0;
    case Blend::One: return 255;
    case Blend::SrcColor: return Channel(s, i);
    case Blend::InvSrcColor: return 255 - Channel(s, i);
    case Blend::SrcAlpha: return Channel(s, 3);
    case Blend::InvSrcAlpha: return 255 - Channel(s, 3);
    case Blend::DestAlpha: return Channel(d, 3);
    case Blend::InvDestAlpha: return 255 - Channel(d, 3);
    case Blend::DestColor: return Channel(d, i);
    case Blend::InvDestColor: return 255 - Channel(d, i);
    case Blend::SrcAlphaSat: {
        if (i == 3) return 255;
        const uint32_t a = Channel(s, 3), inv = 255 - Channel(d, 3);
        return a < inv ? a : inv;
    }
    default: return 255;
    }
}

inline uint32_t BlendPixel(Blend src, Blend dst, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = Mul8(Channel(s, i), BlendFactor(src, i, s, d)) +
                           Mul8(Channel(d, i), BlendFactor(dst, i, s, d));
        out |= (v > 255 ? 255 : v) << (8 * i);
    }
    return out;
}

}  // namespace runtime::raster::detail
