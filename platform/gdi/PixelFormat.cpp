/*
 * Translates between packed pixels, 32-bit raw values and 0xRRGGBB colours. ReadRawRow and
 * WriteRawRow deal only with packing; IndexedColor and DirectCodec give raw values their meaning
 * through the colour table or the masks. EffectiveMasks alone decides the default masks, so
 * SameFormat and DirectCodec agree on what a buffer holds. The single-pixel functions chain these
 * steps on each call, whereas FillWithColor resolves its colour once and writes the same row
 * repeatedly.
 */
#include "gdi/PixelFormat.h"

#include <bit>
#include <cstring>
#include <vector>

#include "gdi/PaletteMatch.h"

namespace platform::gdi {
namespace {

// Narrows or widens an 8-bit value to `bits` bits (1..32): keeps the top bits, or repeats the
// byte to fill a wider channel.
std::uint32_t FitFrom8(std::uint32_t c, int bits) {
    if (bits <= 8) return c >> (8 - bits);
    // For 10 bits, 0x80 gives 0x80 << 2 = 0x200, then its top two bits fill the gap: 0x202. The
    // work is in 64 bits because the final mask shifts 1 by up to 32.
    std::uint64_t out = 0;
    int pos = bits - 8;
    out = std::uint64_t{c} << pos;
    while (pos > 0) {
        pos -= 8;
        out |= pos >= 0 ? std::uint64_t{c} << pos : std::uint64_t{c} >> -pos;
    }
    return static_cast<std::uint32_t>(out & ((std::uint64_t{1} << bits) - 1));
}

}  // namespace

Masks EffectiveMasks(const platform::PixelBuffer& buffer) {
    Masks m{buffer.redMask, buffer.greenMask, buffer.blueMask};
    if (buffer.bitsPerPixel == 24) return {0xFF0000, 0xFF00, 0xFF};
    // Defaults apply only when all three masks are zero; a single zero mask means that channel is
    // absent.
    if (m.red == 0 && m.green == 0 && m.blue == 0) {
        if (buffer.bitsPerPixel == 16) return {0x7C00, 0x3E0, 0x1F};
        if (buffer.bitsPerPixel == 32) return {0xFF0000, 0xFF00, 0xFF};
    }
    return m;
}

bool IsIndexed(const platform::PixelBuffer& buffer) { return buffer.bitsPerPixel <= 8; }

// A 4-bit buffer with a 256-entry table yields 16, so a match never returns an index too large for
// the pixel. No table gives 0.
int UsablePaletteSize(const platform::PixelBuffer& buffer) {
    if (!buffer.palette || !IsIndexed(buffer)) return 0;
    int reachable = 1 << buffer.bitsPerPixel;
    return buffer.paletteSize < reachable ? buffer.paletteSize : reachable;
}

bool IsSupportedDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Only table entries that pixels can name are compared, so differences beyond them do not force a
// conversion.
bool SameFormat(const platform::PixelBuffer& a, const platform::PixelBuffer& b) {
    if (a.bitsPerPixel != b.bitsPerPixel) return false;
    if (IsIndexed(a))
        return SamePalette(a.palette, UsablePaletteSize(a), b.palette, UsablePaletteSize(b));
    return EffectiveMasks(a) == EffectiveMasks(b);
}

// row points at column 0 and out needs room for n values. An unsupported depth leaves out
// untouched.
void ReadRawRow(const std::uint8_t* row, int x, int n, int bpp, std::uint32_t* out) {
    switch (bpp) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            // The leftmost pixel is the highest bit: column 10 is byte 1, shifted right by 5.
            out[i] = (row[px >> 3] >> (7 - (px & 7))) & 1;
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            // Even columns sit in the high half of the byte.
            out[i] = (px & 1) ? row[px >> 1] & 0x0F : row[px >> 1] >> 4;
        }
        break;
    case 8:
        row += x;
        for (int i = 0; i < n; ++i) out[i] = row[i];
        break;
    case 16:
        row += 2 * x;
        for (int i = 0; i < n; ++i) out[i] = row[2 * i] | (row[2 * i + 1] << 8);
        break;
    case 24:
        row += 3 * x;
        for (int i = 0; i < n; ++i)
            out[i] = row[3 * i] | (row[3 * i + 1] << 8) |
                     (static_cast<std::uint32_t>(row[3 * i + 2]) << 16);
        break;
    // Copies words in the host's byte order; memcpy also allows rows that are not 4-byte aligned.
    case 32: std::memcpy(out, row + 4 * x, 4 * static_cast<std::size_t>(n)); break;
    default: break;
    }
}

// Value bits above the depth are dropped. At 1 and 4 bits each write reads the byte back first to
// keep its other pixels, so two threads must not write pixels that share a byte.
void WriteRawRow(std::uint8_t* row, int x, int n, int bpp, const std::uint32_t* values) {
    switch (bpp) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (px & 7));
            if (values[i] & 1)
                row[px >> 3] |= bit;
            else
                row[px >> 3] &= static_cast<std::uint8_t>(~bit);
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            std::uint8_t& b = row[px >> 1];
            std::uint8_t v = values[i] & 0x0F;
            b = (px & 1) ? static_cast<std::uint8_t>((b & 0xF0) | v)
                         : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
        }
        break;
    case 8:
        row += x;
        for (int i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(values[i]);
        break;
    case 16:
        row += 2 * x;
        for (int i = 0; i < n; ++i) {
            row[2 * i] = static_cast<std::uint8_t>(values[i]);
            row[2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
        }
        break;
    case 24:
        row += 3 * x;
        for (int i = 0; i < n; ++i) {
            row[3 * i] = static_cast<std::uint8_t>(values[i]);
            row[3 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
            row[3 * i + 2] = static_cast<std::uint8_t>(values[i] >> 16);
        }
        break;
    case 32: std::memcpy(row + 4 * x, values, 4 * static_cast<std::size_t>(n)); break;
    default: break;
    }
}

DirectCodec::DirectCodec(const platform::PixelBuffer& buffer) {
    Masks m = EffectiveMasks(buffer);
    const std::uint32_t masks[3] = {m.red, m.green, m.blue};
    for (int ch = 0; ch < 3; ++ch) {
        std::uint32_t mask = masks[ch];
        if (mask == 0) continue;  // a missing channel reads 0 and writes nothing
        const MaskChannel channel = ChannelOf(mask);
        const int shift = channel.shift, bits = channel.width;
        // Channels wider than 8 bits are read by their top 8: mask 0x3FF00000 has shift 20 and
        // width 10, so raw values shift by 22. This also keeps lookups within the 256 entries of
        // in_.
        const int keep = bits > 8 ? 8 : bits;
        inShift_[ch] = shift + (bits - keep);
        inMax_[ch] = (1u << keep) - 1;
        for (std::uint32_t v = 0; v <= inMax_[ch]; ++v)
            in_[ch][v] = static_cast<std::uint8_t>(WidenTo8(v, keep));
        // Bits are already in place here, so FromRgb only has to OR three lookups: green 0xFF
        // under mask 0x7E0 is 63 << 5 = 0x7E0.
        for (std::uint32_t c = 0; c < 256; ++c) out_[ch][c] = (FitFrom8(c, bits) << shift) & mask;
    }
}

// Returning black past the table's end lets callers ask for every index of the depth even when the
// table is short.
Rgb IndexedColor(const platform::PixelBuffer& buffer, std::uint32_t index) {
    if (!buffer.palette || index >= static_cast<std::uint32_t>(buffer.paletteSize)) return 0;
    return RgbFromEntry(buffer.palette[index]);
}

Rgb ReadPixel(const platform::PixelBuffer& buffer, int x, int y) {
    std::uint32_t raw = 0;
    ReadRawRow(buffer.Row(y), x, 1, buffer.bitsPerPixel, &raw);
    if (IsIndexed(buffer)) return IndexedColor(buffer, raw);
    // Building a codec fills all its tables, so loops over many pixels should keep one instead of
    // calling this.
    return DirectCodec(buffer).ToRgb(raw);
}

std::uint32_t RawForColor(const platform::PixelBuffer& buffer, Rgb color) {
    if (IsIndexed(buffer))
        return MatcherFor(buffer.palette, UsablePaletteSize(buffer))->Nearest(color);
    return DirectCodec(buffer).FromRgb(color);
}

void FillWithColor(const platform::PixelBuffer& buffer, const RECT& r, Rgb color) {
    // Must precede the row's allocation: a negative width cast to size_t would become enormous.
    // right and bottom are exclusive.
    if (r.left >= r.right || r.top >= r.bottom) return;
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(r.right - r.left),
                                         RawForColor(buffer, color));
    for (LONG y = r.top; y < r.bottom; ++y)
        WriteRawRow(buffer.Row(y), r.left, static_cast<int>(row.size()), buffer.bitsPerPixel,
                    row.data());
}

}  // namespace platform::gdi
