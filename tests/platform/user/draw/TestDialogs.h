// Dialog templates and a resource table for the drawing tests: an About-like box with an icon,
// two texts and the default OK button, and a box with a second, plain button.
#pragma once

#include <windows.h>

namespace quibtest {

constexpr int kPlainButtonId = 1000;
constexpr int kIconId = 128;

// Registers the table (the icon and the templates) as the program's resources.
void RegisterTestResources();
const QuibDialogTemplate& AboutLikeTemplate();  // modal-style: no WS_VISIBLE
const QuibDialogTemplate& TwoButtonTemplate();  // WS_VISIBLE, default OK plus a plain button
const QuibIconImage& TestIconImage32();
HINSTANCE TestInstance();

}  // namespace quibtest
