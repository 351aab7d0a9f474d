// Dialog base units: the pixel size of the dialog font's average character, from which the
// dialog manager converts template coordinates (x * cx / 4, y * cy / 8).
#pragma once

#include <wintypes.h>

namespace platform::gdi::text {

// cx is the font's average character width (the mean advance of the 52 Latin letters, rounded),
// cy its line height. A font that cannot be loaded gives the system font's 8 x 16. The dialog
// manager lays out every template with these; the font is loaded on the first call.
SIZE DialogBaseUnitsFor(const char* face, int pointSize);

}  // namespace platform::gdi::text
