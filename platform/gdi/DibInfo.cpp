// Reading the layout of a BITMAPINFO handed to CreateDIBSection or SetDIBitsToDevice.
#include <cstring>

#include "gdi/DibSection.h"
#include "gdi/PixelFormat.h"

namespace platform::gdi {

// Works in order through header checks, channel masks and colour table. A false return can leave
// shape partly filled, so callers must not use it then.
bool ShapeFromInfo(const BITMAPINFO* info, UINT usage, const PALETTEENTRY* palette, int count,
                   DibShape& shape) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return false;
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;

    shape = {};
    shape.width = h.biWidth;
    // The sign of the height gives only the row order: -480 becomes height 480 with topDown set.
    shape.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    shape.topDown = h.biHeight < 0;
    shape.bitsPerPixel = h.biBitCount;
    if (!IsSupportedDepth(shape.bitsPerPixel)) return false;

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(info);
    // The table follows the header at its stated size, so a longer header moves it along.
    const std::size_t tableOffset = h.biSize;
    switch (h.biCompression) {
    case BI_RGB:
        if (shape.bitsPerPixel == 16) {
            shape.redMask = 0x7C00, shape.greenMask = 0x3E0, shape.blueMask = 0x1F;
        } else if (shape.bitsPerPixel == 32) {
            shape.redMask = 0xFF0000, shape.greenMask = 0xFF00, shape.blueMask = 0xFF;
        }
        break;
    case BI_BITFIELDS: {
        if (shape.bitsPerPixel != 16 && shape.bitsPerPixel != 32) return false;
        // The masks follow a plain info header, and lie inside the later, longer headers at the
        // same offset.
        // (Only 16 and 32 bits take masks, and they have no colour table to follow them.)
        std::uint32_t masks[3];
        std::memcpy(masks, bytes + sizeof(BITMAPINFOHEADER), sizeof masks);
        shape.redMask = masks[0], shape.greenMask = masks[1], shape.blueMask = masks[2];
        shape.bitfields = true;
        break;
    }
    default: return false;
    }

    if ((shape.bitsPerPixel == 16 || shape.bitsPerPixel == 32) && !MasksFit(shape)) return false;
    if (shape.bitsPerPixel <= 8) {
        DWORD full = DWORD{1} << shape.bitsPerPixel;
        // Zero or too large a count means a full table: at 4 bits, 0 and 300 both give 16 entries,
        // while 5 gives 5.
        DWORD used = (h.biClrUsed == 0 || h.biClrUsed > full) ? full : h.biClrUsed;
        shape.colorTable.resize(used);
        if (usage == DIB_RGB_COLORS) {
            std::memcpy(shape.colorTable.data(), bytes + tableOffset, used * sizeof(RGBQUAD));
        } else {
            for (DWORD i = 0; i < used; ++i) {
                WORD index;
                std::memcpy(&index, bytes + tableOffset + i * sizeof(WORD), sizeof index);
                RGBQUAD& q = shape.colorTable[i];
                q = {};
                // An index past the palette leaves the entry black instead of reading beyond the
                // end, as with index 300 when count is 256.
                if (palette && index < count)
                    q = {palette[index].peBlue, palette[index].peGreen, palette[index].peRed, 0};
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
