// The texture format rule: opaque RGB above 8 bits or palettized 8 bits qualify, and the one
// nearest at or above the bitmap's depth wins, the first among equals.
#include "textures/Texture.h"

#include <cstring>

#include "RenderTestSupport.h"

namespace {

DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD extraFlags = 0, DWORD a = 0) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB | extraFlags;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

DDPIXELFORMAT Palettized(DWORD bits) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB | (bits == 8 ? DDPF_PALETTEINDEXED8 : DDPF_PALETTEINDEXED4);
    f.dwRGBBitCount = bits;
    return f;
}

// The next two differ only in their masks, so they can show which of two equally deep formats was
// kept.
const DDPIXELFORMAT kRgb555 = Rgb(16, 0x7C00, 0x03E0, 0x001F);
const DDPIXELFORMAT kRgb565 = Rgb(16, 0xF800, 0x07E0, 0x001F);
const DDPIXELFORMAT kRgb24 = Rgb(24, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kRgb32 = Rgb(32, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kArgb1555 = Rgb(16, 0x7C00, 0x03E0, 0x001F, DDPF_ALPHAPIXELS, 0x8000);
const DDPIXELFORMAT kPal8 = Palettized(8);
const DDPIXELFORMAT kPal4 = Palettized(4);

DDPIXELFORMAT Pal8WithoutRgbFlag() {
    DDPIXELFORMAT f = kPal8;
    f.dwFlags = DDPF_PALETTEINDEXED8;
    return f;
}

// Same depth as kPal8 but without a palette flag, so a refusal can only come from the flag, not
// from the bit count.
DDPIXELFORMAT Unpalettized8() { return Rgb(8, 0xE0, 0x1C, 0x03); }

struct FormatCase {
    const char* what;
    DWORD wanted;
    std::vector<DDPIXELFORMAT> offered;
    DDPIXELFORMAT expected;
};

// Comparing raw bytes works because the helpers start from a zeroed structure: fields they leave
// alone are equal too.
bool Same(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// In the first case 16 bits is taken for want of better, 8 is further below 24, 32 reaches the
// wanted depth, and 24 wins at distance 0 against 8. For a 4-bit bitmap, palettized 8 is 4 away
// and 16 is 12 away.
TEST(TextureFormat, NearestQualifyingFormatAtOrAboveTheBitmapDepth) {
    const FormatCase cases[] = {
        {"16 first, 8 below, 32 replaces 16, 24 replaces 32",
         24,
         {kRgb565, kPal8, kRgb32, kRgb24},
         kRgb24},
        {"both below the wanted depth: the first stays", 24, {kRgb555, kRgb565}, kRgb555},
        {"equal distance: the earlier stays", 16, {kRgb555, kRgb565}, kRgb555},
        {"palettized 8 at distance 0 beats 16", 8, {kRgb565, kPal8}, kPal8},
        {"alpha formats never qualify", 16, {kArgb1555, kRgb565}, kRgb565},
        {"4-bit bitmap: palettized 8 nearer than 16; 4 bits never",
         4,
         {kPal4, kRgb565, kPal8},
         kPal8},
        {"24-bit bitmap with palettized 8 only", 24, {kPal8}, kPal8},
        {"palettized without the RGB flag qualifies",
         8,
         {Pal8WithoutRgbFlag()},
         Pal8WithoutRgbFlag()},
        {"an 8-bit format must be palettized", 8, {Unpalettized8(), kRgb32}, kRgb32},
        {"none qualifies: all zero", 16, {kArgb1555, kPal4, Unpalettized8()}, DDPIXELFORMAT{}},
        {"nothing offered: all zero", 24, {}, DDPIXELFORMAT{}},
    };
    for (const FormatCase& c : cases) {
        fakes::FakeDevice device{"Device"};
        device.formats = c.offered;
        DDPIXELFORMAT chosen;
        // The junk fill makes the all-zero cases meaningful: they pass only if the function clears
        // the result itself when no format qualifies. It still returns D3D_OK then, so a caller
        // has to look at the format, not at the return value.
        std::memset(&chosen, 0xAB, sizeof(chosen));
        EXPECT_EQ(ChooseTextureFormat(&device, c.wanted, &chosen), D3D_OK) << c.what;
        EXPECT_TRUE(Same(chosen, c.expected))
            << c.what << ": got " << chosen.dwRGBBitCount << " bits, flags " << std::hex
            << chosen.dwFlags << ", red mask " << chosen.dwRBitMask;
    }
}

// The enumeration goes on even after kRgb565 matches the wanted 16 bits exactly. The zeroed search
// starts with no format; the alpha format leaves it so, kRgb565 fills it, and kPal4 must not
// displace it.
TEST(TextureFormat, CallbackAlwaysAsksForMore) {
    TextureFormatSearch search{};
    search.wantedBits = 16;
    for (const DDPIXELFORMAT& f : {kArgb1555, kRgb565, kPal4}) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.ddpfPixelFormat = f;
        EXPECT_EQ(EnumTextureFormatsCallback(&desc, &search), D3DENUMRET_OK);
    }
    EXPECT_TRUE(Same(search.format, kRgb565));
}

}  // namespace
