// The small drawing objects a DC holds besides its bitmap: brushes, pens and fonts, and the
// stock objects every program shares.
#pragma once

#include <string>

#include "gdi/GdiHandles.h"

namespace platform::gdi {

class Brush : public GdiObject {
public:
    explicit Brush(COLORREF color, bool hollow = false)
        : GdiObject(OBJ_BRUSH), color(color), hollow(hollow) {}
    COLORREF color;
    bool hollow;  // NULL_BRUSH: paints nothing
};

class Pen : public GdiObject {
public:
    explicit Pen(COLORREF color, bool invisible = false)
        : GdiObject(OBJ_PEN), color(color), invisible(invisible) {}
    COLORREF color;
    bool invisible;  // NULL_PEN
};

// A font as asked for. Rasterizing text belongs to the text module, which reads these fields
// (or derives its own font object from this class); an empty face means the user-interface font.
class Font : public GdiObject {
public:
    Font() : GdiObject(OBJ_FONT) {}
    std::string face;  // UTF-8
    int height = 0;    // as given to font creation: negative = character height in pixels
    int weight = 0;
    bool italic = false;
    BYTE charset = DEFAULT_CHARSET;
};

// The stock object for a GetStockObject index, or null for an index there is none for.
HGDIOBJ StockObject(int index);

// The 1x1 monochrome bitmap a new memory DC starts with.
HBITMAP DefaultBitmap();

}  // namespace platform::gdi
