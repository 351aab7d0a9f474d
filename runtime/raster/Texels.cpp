/*
 * Converts pixels between surface formats and 32-bit A8R8G8B8, matches colours to palette entries
 * and describes converted texels as a Texture. Each conversion first decodes the PixelFormat into
 * a FormatInfo; a format that does not decode gives 0 or false. ConvertTexels and ConvertRow share
 * ConvertRows, which looks palettized pixels up in a table of colours and hands other formats to a
 * row function picked once per call. Nothing is kept between calls.
 */
#include "raster/Texels.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "raster/PixelMath.h"

namespace runtime::raster {

using namespace detail;

uint32_t PackPixel(const PixelFormat& format, uint32_t argb) {
    FormatInfo f;
    // The 0 for a format that does not decode is also a valid raw pixel, so a caller that must
    // tell them apart has to check the format itself.
    return DecodePixelFormat(format, f) ? ArgbToRaw(f, argb) : 0;
}

uint32_t UnpackPixel(const PixelFormat& format, uint32_t raw) {
    FormatInfo f;
    return DecodePixelFormat(format, f) ? RawToArgb(f, raw) : 0;
}

uint8_t NearestIndex(const uint32_t* palette, int count, uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    // Above the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is always
    // taken. With a count of 0 the result is index 0.
    int bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const int dr = static_cast<int>((palette[i] >> 16) & 0xFF) - r;
        const int dg = static_cast<int>((palette[i] >> 8) & 0xFF) - g;
        const int db = static_cast<int>(palette[i] & 0xFF) - b;
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equals; an exact match ends the
        // search, since nothing can beat it.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}

void BuildInverse(const uint32_t palette[256], uint8_t inverse[32768]) {
    for (uint32_t key = 0; key < 32768; ++key) {
        // Each cell is matched at the widened colour of its 15 bits: key 0x7C00 has red 31, so it
        // looks for 0xFF0000. Colours that share their top five bits per channel share an entry,
        // which may differ from NearestIndex on the full colour.
        const uint32_t r = ExpandBits((key >> 10) & 31, 5);
        const uint32_t g = ExpandBits((key >> 5) & 31, 5);
        const uint32_t b = ExpandBits(key & 31, 5);
        inverse[key] = NearestIndex(palette, 256, (r << 16) | (g << 8) | b);
    }
}

bool FormatHasAlpha(const PixelFormat& format) {
    FormatInfo f;
    return DecodePixelFormat(format, f) && f.hasAlpha;
}

namespace {

// Each format's row loop on its own, with the pixel size known to the compiler: this runs over
// every texel each time a texture changes, the first frame included.
using RowFn = void (*)(const FormatInfo& f, const uint8_t* row, uint32_t* out, int width);

void RowArgb(const FormatInfo& f, const uint8_t* row, uint32_t* out, int width) {
    if (f.hasAlpha) {
        std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) {
        uint32_t v;
        std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        // The top byte of a format without alpha may hold anything, so it is forced to 255:
        // 0x00123456 becomes 0xFF123456.
        out[x] = v | 0xFF000000u;
    }
}

// Byte-aligned 8-bit channels (any order, alpha or none) in 24 or 32 bits.
template <int Bytes>
void RowBytes(const FormatInfo& f, const uint8_t* row, uint32_t* out, int width) {
    const int sb = f.shift[0], sg = f.shift[1], sr = f.shift[2], sa = f.shift[3];
    const uint32_t base = f.hasAlpha ? 0 : 0xFF000000u;
    // Without alpha bits, whatever lies at shift sa is masked away and base supplies the 255.
    const uint32_t aKeep = f.bits[3] ? 0xFFu : 0u;
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * Bytes;
        uint32_t raw;
        if constexpr (Bytes == 3) {
            // Read byte by byte, because a four-byte load would run past the end of the row at the
            // last texel.
            raw = p[0] | (p[1] << 8) | (p[2] << 16);
        } else {
            std::memcpy(&raw, p, 4);
        }
        out[x] = base | ((raw >> sb) & 0xFF) | (((raw >> sg) & 0xFF) << 8) |
                 (((raw >> sr) & 0xFF) << 16) | (((raw >> sa) & aKeep) << 24);
    }
}

// B, G, R bytes in that order with no alpha, the usual 24-bit layout: four texels from three
// words at a time.
void RowBgr24(const FormatInfo&, const uint8_t* row, uint32_t* out, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        uint32_t w[3];
        // Twelve bytes are exactly four texels. Bytes 1 to 12 load as 0x04030201, 0x08070605 and
        // 0x0C0B0A09, and come out as 0x030201, 0x060504, 0x090807 and 0x0C0B0A under the alpha.
        std::memcpy(w, row + static_cast<std::ptrdiff_t>(x) * 3, 12);
        out[x] = 0xFF000000u | (w[0] & 0xFFFFFF);
        out[x + 1] = 0xFF000000u | (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
        out[x + 2] = 0xFF000000u | (w[1] >> 16) | ((w[2] & 0xFF) << 16);
        out[x + 3] = 0xFF000000u | (w[2] >> 8);
    }
    // The last one to three texels, where a 12-byte read would overrun the row.
    for (; x < width; ++x) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
        out[x] = 0xFF000000u | p[0] | (p[1] << 8) | (p[2] << 16);
    }
}

template <int Bytes>
void RowGeneric(const FormatInfo& f, const uint8_t* row, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x)
        out[x] = RawToArgb(f, LoadRaw(row + static_cast<std::ptrdiff_t>(x) * Bytes, Bytes));
}

bool ByteChannels(const FormatInfo& f) {
    for (int i = 0; i < 4; ++i) {
        // An absent channel is passed over here; the final test still demands blue, green and red,
        // so only alpha may be missing. A 5-6-5 red mask, 0xF800 at shift 11, fails.
        if (f.mask[i] == 0) continue;
        if (f.shift[i] % 8 != 0 || f.mask[i] != (0xFFu << f.shift[i])) return false;
    }
    return f.mask[0] && f.mask[1] && f.mask[2];
}

// Goes from the narrowest case to the widest, each faster loop tried before the general one. Sizes
// other than 2 and 3 are read as four bytes, so palettized formats must be turned aside first, as
// ConvertRows does.
RowFn PickRow(const FormatInfo& f) {
    if (f.kind == FormatKind::Argb8888) return RowArgb;
    const bool bytes = ByteChannels(f);
    switch (f.bytes) {
    case 2: return RowGeneric<2>;
    case 3:
        if (bytes && !f.hasAlpha && f.shift[0] == 0 && f.shift[1] == 8 && f.shift[2] == 16)
            return RowBgr24;
        return bytes ? RowBytes<3> : RowGeneric<3>;
    default: return bytes ? RowBytes<4> : RowGeneric<4>;
    }
}

}  // namespace

namespace {

// Palettized rows through a table of the entries' colours, column x0 onwards.
void ConvertPaletteRows(const FormatInfo& f, const uint8_t* bytes, int pitchBytes, int x0,
                        int width, int height, uint32_t* dst, int dstPitchPixels) {
    uint32_t table[256];
    // Entries past paletteSize stay uninitialised, so it must cover every index a pixel can hold.
    for (int i = 0; i < f.paletteSize; ++i) table[i] = RawToArgb(f, static_cast<uint32_t>(i));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        if (f.bitsPerPixel == 8) {
            for (int x = 0; x < width; ++x) out[x] = table[row[x0 + x]];
        } else {
            // x0 stays in the pixel index because a 4-bit column may start inside a byte: column 3
            // is the low nibble of byte 1.
            for (int x = 0; x < width; ++x) out[x] = table[ReadRawPixel(row, x0 + x, 4)];
        }
    }
}

bool ConvertRows(const void* src, int pitchBytes, int x0, int width, int height,
                 const PixelFormat& format, uint32_t* dst, int dstPitchPixels) {
    FormatInfo f;
    // All checks come before the first write. A zero width or height passes and writes nothing;
    // pitches, x0 and buffer sizes are the caller's to get right.
    if (!src || !dst || width < 0 || height < 0 || !DecodePixelFormat(format, f)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(src);
    if (f.kind == FormatKind::Palette) {
        ConvertPaletteRows(f, bytes, pitchBytes, x0, width, height, dst, dstPitchPixels);
        return true;
    }
    bytes += static_cast<std::ptrdiff_t>(x0) * f.bytes;
    const RowFn convert = PickRow(f);
    for (int y = 0; y < height; ++y) {
        // Widened before multiplying, so the offset of a far row does not overflow an int.
        const uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        convert(f, row, out, width);
    }
    return true;
}

}  // namespace

bool ConvertTexels(const void* src, int pitchBytes, int width, int height,
                   const PixelFormat& format, uint32_t* dst, int dstPitchPixels) {
    return ConvertRows(src, pitchBytes, 0, width, height, format, dst, dstPitchPixels);
}

bool ConvertRow(const void* row, int x, int n, const PixelFormat& format, uint32_t* dst) {
    // With a single row neither pitch moves a pointer, so 0 and n serve. A negative x is refused
    // here because ConvertRows does not test it.
    return x >= 0 && ConvertRows(row, 0, x, n, 1, format, dst, n);
}

Texture DescribeTexture(const uint32_t* argb, int width, int height, int pitchPixels,
                        bool hasAlpha) {
    Texture t;
    // Only the pointer is kept: the texels must outlive the record, and changing their alpha later
    // leaves opaque out of date.
    t.argb = argb;
    t.width = width;
    t.height = height;
    t.pitchPixels = pitchPixels;
    t.hasAlpha = hasAlpha;
    t.opaque = true;
    if (hasAlpha && argb)
        for (int y = 0; y < height && t.opaque; ++y)
            for (int x = 0; x < width; ++x)
                if (argb[static_cast<std::ptrdiff_t>(y) * pitchPixels + x] >> 24 != 0xFF) {
                    // The break leaves just the inner loop; the outer one stops on its own test of
                    // opaque.
                    t.opaque = false;
                    break;
                }
    return t;
}

// The cast keeps the low 16 bits, so the order of depths holds only while DepthValue stays within
// 0 to 65535.
uint16_t DepthFromZ(float z) { return static_cast<uint16_t>(DepthValue(z)); }

}  // namespace runtime::raster
