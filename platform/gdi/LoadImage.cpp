// LoadImage for bitmaps: a BMP from the program's resources or from a file, as a DIB section in
// the file's own format. Icons are the window layer's.
#include <algorithm>
#include <cstring>
#include <string>

#include <quibres.h>
#include <winuser.h>

#include "gdi/DibSection.h"
#include "gdi/WindowLayer.h"
#include "gdi/bmp/BmpFile.h"
#include "gdi/bmp/BmpReader.h"

namespace {

bool DefaultMasks(const platform::gdi::bmp::DecodedBitmap& d) {
    if (d.bitsPerPixel == 16)
        return d.redMask == 0x7C00 && d.greenMask == 0x3E0 && d.blueMask == 0x1F;
    return d.redMask == 0xFF0000 && d.greenMask == 0xFF00 && d.blueMask == 0xFF;
}

HBITMAP DibFromDecoded(const platform::gdi::bmp::DecodedBitmap& d) {
    platform::gdi::DibShape shape;
    shape.width = d.width;
    shape.height = d.height;
    shape.bitsPerPixel = d.bitsPerPixel;
    if (d.bitsPerPixel == 16 || d.bitsPerPixel == 32) {
        shape.redMask = d.redMask;
        shape.greenMask = d.greenMask;
        shape.blueMask = d.blueMask;
        shape.bitfields = !DefaultMasks(d);
    }
    static_assert(sizeof(platform::gdi::bmp::ColorEntry) == sizeof(RGBQUAD));
    shape.colorTable.resize(d.colorTable.size());
    if (!d.colorTable.empty())
        std::memcpy(shape.colorTable.data(), d.colorTable.data(),
                    d.colorTable.size() * sizeof(RGBQUAD));

    auto dib = platform::gdi::DibSection::Create(std::move(shape));
    if (!dib) return nullptr;
    // Both keep rows bottom-up in whole 32-bit words; copy row by row all the same.
    std::size_t rowBytes = std::min<std::size_t>(dib->Stride(), d.stride);
    for (int y = 0; y < d.height; ++y) {
        std::size_t from = static_cast<std::size_t>(y) * d.stride;
        if (from + rowBytes > d.bits.size()) break;
        std::memcpy(dib->Bits() + static_cast<std::size_t>(y) * dib->Stride(), d.bits.data() + from,
                    rowBytes);
    }
    return platform::gdi::ToHandle<HBITMAP>(platform::gdi::AddObject(std::move(dib)));
}

HBITMAP LoadBitmapImage(HINSTANCE hInst, LPCSTR name, int cx, int cy, UINT flags) {
    if (!name) return nullptr;
    platform::gdi::bmp::DecodedBitmap decoded;
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name) || !platform::gdi::bmp::LoadBmpFile(name, decoded, nullptr))
            return nullptr;
    } else {
        if (!hInst) return nullptr;  // the system's own bitmaps are not offered
        const QuibBitmapResource* resource = QuibFindBitmap(name);
        if (!resource ||
            !platform::gdi::bmp::DecodeBmp(resource->data, resource->size, decoded, nullptr))
            return nullptr;
    }
    // Only the image's own size: no stretching.
    if ((cx != 0 && cx != decoded.width) || (cy != 0 && cy != decoded.height)) return nullptr;
    return DibFromDecoded(decoded);
}

}  // namespace

extern "C" HANDLE LoadImageA(HINSTANCE hInstance, LPCSTR name, UINT type, int cx, int cy,
                             UINT flags) {
    if (type == IMAGE_BITMAP) return LoadBitmapImage(hInstance, name, cx, cy, flags);
    if (type == IMAGE_ICON) return platform::gdi::LoadIconImage(hInstance, name, cx, cy, flags);
    return nullptr;
}
