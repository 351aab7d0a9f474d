/*
 * Creates bitmaps in zeroed memory they own and describes that memory to drawing code and GDI
 * callers. Create checks and normalises a shape before the private constructor allocates, so later
 * methods rely on its sizes, masks and table length. The colours are held twice: shape_.colorTable
 * answers queries, palette_ is what View hands out, and RebuildPalette realigns them after a
 * change. Views and filled structures point into this memory, so they are usable only while the
 * section lives.
 */
#include "gdi/DibSection.h"

#include <algorithm>
#include <cstring>

#include "gdi/PixelFormat.h"

namespace platform::gdi {
namespace {

constexpr int kMaxSide = 32767;
constexpr std::int64_t kMaxBytes = 512LL * 1024 * 1024;

}  // namespace

bool MasksFit(const DibShape& s) {
    return CheckMasks(s.redMask, s.greenMask, s.blueMask, s.bitsPerPixel).fault == MaskFault::None;
}

// Rounds up to whole words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
// bytes.
int DibStride(int width, int bitsPerPixel) {
    return static_cast<int>(((static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32) * 4);
}

std::unique_ptr<DibSection> DibSection::Create(DibShape shape) {
    if (shape.width <= 0 || shape.height <= 0 || shape.width > kMaxSide || shape.height > kMaxSide)
        return nullptr;
    if (!IsSupportedDepth(shape.bitsPerPixel)) return nullptr;
    if (shape.bitsPerPixel == 16 || shape.bitsPerPixel == 32) {
        if (!MasksFit(shape)) return nullptr;
    } else {
        // Clearing the masks keeps leftover values out of View and FillDibSection.
        shape.redMask = shape.greenMask = shape.blueMask = 0;
        shape.bitfields = false;
        if (shape.bitsPerPixel == 24) shape.colorTable.clear();
    }
    if (shape.bitsPerPixel > 8)
        shape.colorTable.clear();
    else if (shape.colorTable.size() > (std::size_t{1} << shape.bitsPerPixel))
        return nullptr;
    // The side limits alone would still allow 32767 x 32767 at 32 bits, about 4 GB.
    if (static_cast<std::int64_t>(DibStride(shape.width, shape.bitsPerPixel)) * shape.height >
        kMaxBytes)
        return nullptr;
    return std::unique_ptr<DibSection>(new DibSection(std::move(shape)));
}

DibSection::DibSection(DibShape shape) : GdiObject(OBJ_BITMAP), shape_(std::move(shape)) {
    stride_ = DibStride(shape_.width, shape_.bitsPerPixel);
    bits_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(stride_) * shape_.height);
    RebuildPalette();
}

// SetColors keeps the table's length, so palette_ is not reallocated there and an earlier View's
// palette pointer sees the new colours.
void DibSection::RebuildPalette() {
    palette_.resize(shape_.colorTable.size());
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const RGBQUAD& q = shape_.colorTable[i];
        palette_[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
}

platform::PixelBuffer DibSection::View() const {
    platform::PixelBuffer b;
    b.width = shape_.width;
    b.height = shape_.height;
    b.bitsPerPixel = shape_.bitsPerPixel;
    if (shape_.topDown) {
        b.top = bits_.get();
        b.pitch = stride_;
    } else {
        // The top row is last in memory: with height 3 and stride 8, top is byte 16 and the next
        // rows are at 8 and 0.
        b.top = bits_.get() + static_cast<std::ptrdiff_t>(shape_.height - 1) * stride_;
        b.pitch = -stride_;
    }
    b.redMask = shape_.redMask;
    b.greenMask = shape_.greenMask;
    b.blueMask = shape_.blueMask;
    b.palette = palette_.empty() ? nullptr : palette_.data();
    b.paletteSize = static_cast<int>(palette_.size());
    return b;
}

UINT DibSection::GetColors(UINT start, UINT count, RGBQUAD* out) const {
    UINT size = static_cast<UINT>(shape_.colorTable.size());
    if (!out || start >= size) return 0;
    // No wrap, since start < size: start 250, count 10 of 256 entries gives 6.
    UINT n = std::min(count, size - start);
    std::copy_n(shape_.colorTable.begin() + start, n, out);
    return n;
}

UINT DibSection::SetColors(UINT start, UINT count, const RGBQUAD* in) {
    UINT size = static_cast<UINT>(shape_.colorTable.size());
    if (!in || start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(in, n, shape_.colorTable.begin() + start);
    RebuildPalette();
    return n;
}

void DibSection::FillBitmap(BITMAP& out) const {
    out.bmType = 0;
    out.bmWidth = shape_.width;
    out.bmHeight = shape_.height;
    out.bmWidthBytes = stride_;
    out.bmPlanes = 1;
    out.bmBitsPixel = static_cast<WORD>(shape_.bitsPerPixel);
    out.bmBits = bits_.get();
}

void DibSection::FillDibSection(DIBSECTION& out) const {
    std::memset(&out, 0, sizeof out);
    FillBitmap(out.dsBm);
    BITMAPINFOHEADER& h = out.dsBmih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = shape_.width;
    // The sign carries the row direction, which bmHeight, positive either way, does not show.
    h.biHeight = shape_.topDown ? -shape_.height : shape_.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(shape_.bitsPerPixel);
    h.biCompression = shape_.bitfields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(stride_) * shape_.height;
    h.biClrUsed = static_cast<DWORD>(shape_.colorTable.size());
    out.dsBitfields[0] = shape_.redMask;
    out.dsBitfields[1] = shape_.greenMask;
    out.dsBitfields[2] = shape_.blueMask;
}

}  // namespace platform::gdi
