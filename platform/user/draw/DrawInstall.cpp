// Puts the drawing into the window layer while the shared library loads, before any window
// exists. The registries it fills are built on first use, so the order of static initialisation
// does not matter.
#include "user/draw/MenuPopup.h"
#include "user/draw/MessageBoxLayout.h"
#include "user/draw/Painters.h"
#include "common/UserHooks.h"

namespace platform::draw {

void InstallWindowDrawing() {
    SetClassPainter("#32770", PaintDialog);
    SetClassPainter("STATIC", PaintStatic);
    SetClassPainter("BUTTON", PaintButton);
    SetMenuPopupHandler(TrackMenuPopup);
    SetMessageBoxArranger(ArrangeMessageBox);
}

namespace {

const struct Installer {
    Installer() { InstallWindowDrawing(); }
} s_installer;

}  // namespace

}  // namespace platform::draw
