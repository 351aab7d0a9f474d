// The system menu's Move and Size: the desktop's own keyboard move or size where it offers one,
// otherwise a loop of the window layer's, as the platform the program was written for runs it.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Moves (size false) or sizes the top-level window from the keyboard. The arrow keys move the
// window, or the edge the first of them chose, in steps of kMoveSizeStep pixels (one with
// Ctrl); Enter or a click keeps the new place, Escape returns to where it was. Returns when
// done, or at once when the backend's desktop took it over.
void MoveOrSizeByKeyboard(HWND hWnd, bool size);
constexpr int kMoveSizeStep = 8;

}  // namespace platform::user
