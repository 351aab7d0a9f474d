#include "gdi/text/DialogUnits.h"

#include "common/UserHooks.h"
#include "gdi/text/Font.h"

namespace platform {
// Weak, so that the text module links even where the window layer's hooks are absent.
__attribute__((weak)) void SetDialogBaseUnitsProvider(DialogBaseUnitsProvider provider);
}  // namespace platform

namespace platform::text {

SIZE DialogBaseUnitsFor(const char* face, int pointSize) {
    FontKey key;
    if (face) key.face = face;
    key.pointSize = pointSize;
    if (Font* font = GetFont(key)) return {font->metrics().averageCharWidth, font->metrics().height};
    return {8, 16};
}

namespace {

// Installing the provider only stores a pointer: no font is touched until a dialog is laid out.
const bool providerInstalled = [] {
    if (&platform::SetDialogBaseUnitsProvider == nullptr) return false;
    platform::SetDialogBaseUnitsProvider(&DialogBaseUnitsFor);
    return true;
}();

}  // namespace

}  // namespace platform::text
