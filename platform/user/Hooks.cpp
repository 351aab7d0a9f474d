// The painter registry and the dialog base units hook.
#include <strings.h>

#include <string>
#include <vector>

#include "common/UserHooks.h"

namespace platform {

namespace {

struct PainterEntry {
    std::string className;
    WindowPainter painter;
};

// Made on first use, so a painter can be registered during static initialisation, and not
// destroyed at exit.
std::vector<PainterEntry>& Painters() {
    static auto* painters = new std::vector<PainterEntry>;
    return *painters;
}

DialogBaseUnitsProvider g_baseUnitsProvider = nullptr;
MessageBoxArranger g_messageBoxArranger = nullptr;

}  // namespace

// Class names match without regard to case, and a second registration replaces the painter of the
// first. A null painter keeps its entry, but a lookup then gives null as for an unknown class.
void SetClassPainter(const char* className, WindowPainter painter) {
    if (!className) return;
    for (PainterEntry& e : Painters())
        if (strcasecmp(e.className.c_str(), className) == 0) {
            e.painter = painter;
            return;
        }
    Painters().push_back({className, painter});
}

WindowPainter GetClassPainter(const char* className) {
    if (!className) return nullptr;
    for (const PainterEntry& e : Painters())
        if (strcasecmp(e.className.c_str(), className) == 0) return e.painter;
    return nullptr;
}

void SetDialogBaseUnitsProvider(DialogBaseUnitsProvider provider) { g_baseUnitsProvider = provider; }

void SetMessageBoxArranger(MessageBoxArranger arranger) { g_messageBoxArranger = arranger; }
MessageBoxArranger GetMessageBoxArranger() { return g_messageBoxArranger; }

// The provider's answer counts only if both sizes are positive; otherwise the estimate is used.
SIZE DialogBaseUnits(const char* fontFace, int pointSize) {
    if (g_baseUnitsProvider) {
        SIZE s = g_baseUnitsProvider(fontFace, pointSize);
        if (s.cx > 0 && s.cy > 0) return s;
    }
    // Without font metrics: the pixel height at 96 dots per inch, and half of it as width.
    int height = MulDiv(pointSize > 0 ? pointSize : 9, 96, 72);
    // The width is rounded up. 9 points, also taken for a size of 0 or less, give 12 pixels and a
    // width of 6; 10 points give 13 and 7.
    return SIZE{(height + 1) / 2, height};
}

}  // namespace platform
