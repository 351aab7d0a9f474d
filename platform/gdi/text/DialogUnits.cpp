/*
 * Looks the font up through GetFont and returns its dialog units; a null face keeps FontKey's
 * default face.
 */
#include "gdi/text/DialogUnits.h"

#include "gdi/text/Font.h"

namespace platform::gdi::text {

SIZE DialogBaseUnitsFor(const char* face, int pointSize) {
    FontKey key;
    if (face) key.face = face;
    key.pointSize = pointSize;
    if (Font* font = GetFont(key)) return {font->dialogUnitWidth(), font->dialogUnitHeight()};
    return {8, 16};
}

}  // namespace platform::gdi::text
