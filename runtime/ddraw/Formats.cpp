/*
 * Describes the pixel formats surfaces and textures can have, checks those a caller supplies, and
 * works out how their rows are stored. A table of named formats serves both the lookup by name and
 * the choice of a format for a screen depth. RasterFormat turns a DDPIXELFORMAT into the
 * rasterizer's own form, taking its bit count from StoredBits. The alpha mask counts only when
 * DDPF_ALPHAPIXELS is set, in the check, the comparison and the conversion alike.
 */
#include "ddraw/Formats.h"

#include <array>
#include <bit>
#include <cstring>

#include <wingdi.h>

namespace runtime::ddraw {

namespace {

constexpr DDPIXELFORMAT Palettized(DWORD flag, DWORD bits) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(DDPIXELFORMAT);
    f.dwFlags = DDPF_RGB | flag;
    f.dwRGBBitCount = bits;
    return f;
}

// A non-zero alpha mask sets DDPF_ALPHAPIXELS too, so flag and mask agree in the formats made
// here.
constexpr DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(DDPIXELFORMAT);
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

// FormatForDepth uses pal8, rgb565, rgb24 and rgb32 without testing for null, so those names must
// stay in the table.
const NamedFormat kNamed[] = {
    {"pal4", Palettized(DDPF_PALETTEINDEXED4, 4)},
    {"pal8", Palettized(DDPF_PALETTEINDEXED8, 8)},
    {"rgb555", Rgb(16, 0x7C00, 0x03E0, 0x001F)},
    {"rgb565", Rgb(16, 0xF800, 0x07E0, 0x001F)},
    {"rgb24", Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF)},
    {"rgb32", Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF)},
    {"argb1555", Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000)},
    {"argb4444", Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
    {"argb8888", Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
};

// The 4-bit palettized format can be found by name but is left out of this default list.
const char* const kDefaultOrder[] = {"pal8",  "rgb555",   "rgb565",   "rgb24",
                                     "rgb32", "argb1555", "argb4444", "argb8888"};

// Flags that have a meaning, including those CheckColorFormat goes on to refuse. A bit outside
// this set is a bad parameter; a refused one inside it is an invalid pixel format.
constexpr DWORD kKnownFlags = DDPF_ALPHAPIXELS | DDPF_ALPHA | DDPF_FOURCC | DDPF_PALETTEINDEXED4 |
                              DDPF_PALETTEINDEXEDTO8 | DDPF_PALETTEINDEXED8 | DDPF_RGB |
                              DDPF_COMPRESSED | DDPF_RGBTOYUV | DDPF_YUV | DDPF_ZBUFFER |
                              DDPF_PALETTEINDEXED1 | DDPF_PALETTEINDEXED2;

// True when the set bits form one unbroken run. 0x07E0 shifts down to 0x3F, and 0x3F & 0x40 is 0,
// so it passes; 0x0500 shifts down to 5, and 5 & 6 is 4, so it fails. Zero is handled first
// because its count of trailing zeros is 32, too large a shift for a DWORD.
bool Contiguous(DWORD mask) {
    if (mask == 0) return false;
    DWORD shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

}  // namespace

// The match is exact, case included. The pointer returned leads into the static table, so the
// caller does not free it.
const NamedFormat* FindNamedFormat(const std::string& name) {
    for (const NamedFormat& f : kNamed) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

const char* const* DefaultTextureFormatNames(int& count) {
    count = static_cast<int>(std::size(kDefaultOrder));
    return kDefaultOrder;
}

// Depths other than 8, 16 and 24 get the 32-bit format, so there is an answer for every value.
DDPIXELFORMAT FormatForDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8: return FindNamedFormat("pal8")->format;
    case 16: return FindNamedFormat("rgb565")->format;
    case 24: return FindNamedFormat("rgb24")->format;
    default: return FindNamedFormat("rgb32")->format;
    }
}

// Without a screen device context the desktop is taken to be 32 bits deep.
DDPIXELFORMAT DesktopFormat() {
    HDC screen = GetDC(nullptr);
    int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 32;
    if (screen) ReleaseDC(nullptr, screen);
    return FormatForDepth(bits);
}

HRESULT CheckColorFormat(const DDPIXELFORMAT& f) {
    if (f.dwSize != sizeof(DDPIXELFORMAT) || (f.dwFlags & ~kKnownFlags)) return DDERR_INVALIDPARAMS;
    if (f.dwFlags &
        (DDPF_FOURCC | DDPF_YUV | DDPF_RGBTOYUV | DDPF_COMPRESSED | DDPF_ZBUFFER | DDPF_ALPHA |
         DDPF_PALETTEINDEXEDTO8 | DDPF_PALETTEINDEXED1 | DDPF_PALETTEINDEXED2)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    // The palettized formats are settled before DDPF_RGB is required, so they pass without that
    // flag and their colour masks are not looked at.
    if (f.dwFlags & DDPF_PALETTEINDEXED8) {
        bool ok = f.dwRGBBitCount == 8 && !(f.dwFlags & (DDPF_PALETTEINDEXED4 | DDPF_ALPHAPIXELS));
        return ok ? DD_OK : DDERR_INVALIDPIXELFORMAT;
    }
    if (f.dwFlags & DDPF_PALETTEINDEXED4) {
        bool ok = f.dwRGBBitCount == 4 && !(f.dwFlags & DDPF_ALPHAPIXELS);
        return ok ? DD_OK : DDERR_INVALIDPIXELFORMAT;
    }
    if (!(f.dwFlags & DDPF_RGB)) return DDERR_INVALIDPIXELFORMAT;
    DWORD bits = f.dwRGBBitCount;
    if (bits != 16 && bits != 24 && bits != 32) return DDERR_INVALIDPIXELFORMAT;
    DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    if ((f.dwFlags & DDPF_ALPHAPIXELS) && !Contiguous(alpha)) return DDERR_INVALIDPIXELFORMAT;
    DWORD masks[] = {f.dwRBitMask, f.dwGBitMask, f.dwBBitMask};
    // Gathers the bits already taken so that overlapping channels are caught: red 0xF800 with
    // green 0x0FE0 shares 0x0800 and is refused, though each mask is contiguous.
    DWORD all = alpha;
    for (DWORD m : masks) {
        if (!Contiguous(m) || (all & m)) return DDERR_INVALIDPIXELFORMAT;
        all |= m;
    }
    // No mask may reach above the pixel: 0x1F0000 in a 16-bit format leaves 0x1F after the shift.
    // At 32 bits the test is skipped, since shifting a DWORD by 32 is undefined.
    if (bits < 32 && (all >> bits)) return DDERR_INVALIDPIXELFORMAT;
    // 24-bit pixels are blue, green, red bytes.
    if (bits == 24 &&
        (f.dwRBitMask != 0xFF0000 || f.dwGBitMask != 0xFF00 || f.dwBBitMask != 0xFF)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    return DD_OK;
}

DDPIXELFORMAT ZBufferFormat(DWORD depth) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(DDPIXELFORMAT);
    f.dwFlags = DDPF_ZBUFFER;
    f.dwZBufferBitDepth = depth;
    return f;
}

bool IsPalettized(const DDPIXELFORMAT& f) {
    return (f.dwFlags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8)) != 0;
}

bool IsTextureOnly(const DDPIXELFORMAT& f) { return (f.dwFlags & DDPF_PALETTEINDEXED4) != 0; }

// Z-buffers are stored as 16-bit words whatever depth their format states.
int StoredBits(const DDPIXELFORMAT& f) {
    if (f.dwFlags & DDPF_ZBUFFER) return 16;
    return static_cast<int>(f.dwRGBBitCount);
}

// Rounds up to whole bytes, which matters for 4-bit pixels: a width of 5 is 20 bits and takes 3
// bytes. The 64-bit arithmetic keeps a large 32-bit width from overflowing.
std::uint64_t RowBytes(std::uint64_t width, int bits) {
    return (width * static_cast<std::uint64_t>(bits) + 7) / 8;
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and get a pitch of
// 16.
std::uint64_t RowPitch(std::uint64_t width, int bits) {
    return (RowBytes(width, bits) + 3) & ~std::uint64_t{3};
}

// Compares only what affects the pixels. Masks left in a palettized format, an alpha mask without
// its flag, and a differing DDPF_RGB flag do not make two formats different.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    auto key = [](const DDPIXELFORMAT& f) {
        DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
        bool pal = IsPalettized(f);
        return std::array<DWORD, 6>{f.dwFlags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8 |
                                                 DDPF_ZBUFFER | DDPF_ALPHAPIXELS),
                                    f.dwRGBBitCount,
                                    pal ? 0 : f.dwRBitMask,
                                    pal ? 0 : f.dwGBitMask,
                                    pal ? 0 : f.dwBBitMask,
                                    alpha};
    };
    return key(a) == key(b);
}

raster::PixelFormat RasterFormat(const DDPIXELFORMAT& f) {
    raster::PixelFormat r;
    r.bitsPerPixel = StoredBits(f);
    if (IsPalettized(f)) {
        // Indices have no channels, so all four masks are zero whatever the description holds.
        r.rMask = r.gMask = r.bMask = r.aMask = 0;
    } else {
        r.rMask = f.dwRBitMask;
        r.gMask = f.dwGBitMask;
        r.bMask = f.dwBBitMask;
        r.aMask = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    }
    return r;
}

}  // namespace runtime::ddraw
