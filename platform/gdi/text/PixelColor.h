// One pixel of a PixelBuffer read and written as a colour, whatever its format, so that glyph
// coverage can be blended into window pixels, DIB sections and DirectDraw surfaces alike. Built
// once per drawing call: the format's codec or colour-table matcher is looked up only once.
#pragma once

#include <memory>
#include <optional>

#include <quibpixels.h>

#include "gdi/PaletteMatch.h"
#include "gdi/PixelFormat.h"

namespace platform::gdi::text {

class PixelColor {
public:
    explicit PixelColor(const PixelBuffer& buffer);

    gdi::Rgb Read(int x, int y) const;
    // Indexed formats store the nearest entry of their colour table.
    void Write(int x, int y, gdi::Rgb color);

private:
    const PixelBuffer& buffer_;
    std::optional<gdi::DirectCodec> codec_;
    std::shared_ptr<const gdi::PaletteMatcher> matcher_;
};

}  // namespace platform::gdi::text
