/*
 * Converts single pixels between raw values and colours. The constructor sets up either the
 * palette matcher or the codec, and Read and Write pick their path by whether codec_ is filled.
 */
#include "gdi/text/PixelColor.h"

namespace platform::gdi::text {

// The buffer is held by reference, so it must outlive this object.
PixelColor::PixelColor(const PixelBuffer& buffer) : buffer_(buffer) {
    if (gdi::IsIndexed(buffer))
        matcher_ = gdi::MatcherFor(buffer.palette, gdi::UsablePaletteSize(buffer));
    else
        codec_.emplace(buffer);
}

gdi::Rgb PixelColor::Read(int x, int y) const {
    std::uint32_t raw = 0;
    gdi::ReadRawRow(buffer_.Row(y), x, 1, buffer_.bitsPerPixel, &raw);
    return codec_ ? codec_->ToRgb(raw) : gdi::IndexedColor(buffer_, raw);
}

void PixelColor::Write(int x, int y, gdi::Rgb color) {
    const std::uint32_t raw = codec_ ? codec_->FromRgb(color) : matcher_->Nearest(color);
    gdi::WriteRawRow(buffer_.Row(y), x, 1, buffer_.bitsPerPixel, &raw);
}

}  // namespace platform::gdi::text
