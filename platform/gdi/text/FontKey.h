// What a caller asks for when it wants a font: a family name as a dialog template or a LOGFONT
// gives it, a size, a weight and a slant.
#pragma once

#include <cstddef>
#include <string>

namespace platform::gdi::text {

struct FontKey {
    std::string face;   // family name, UTF-8; empty: the default interface font
    int pointSize = 0;  // when above 0: points at 96 dots per inch (9 pt = 12 px)
    int weight = 0;     // 100 to 900, 0 for the normal weight (400)
    bool italic = false;
    // Used when pointSize is 0, with the sign rule of a LOGFONT height: below 0 the em size in
    // pixels, above 0 the cell height (ascent plus descent) in pixels, 0 the default size.
    int logicalHeight = 0;

    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const;
};

// The LOGFONT-style height a key asks for: -(em pixels) for point sizes, else logicalHeight,
// with 0 turned into the default interface size of 9 pt.
int LogicalHeightOf(const FontKey& key);

}  // namespace platform::gdi::text
