// Menus: the system menu of each window and popup menus.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Frees the window's system menu.
void DestroyWindowMenus(Window& w);
// Shows the window's system menu as a popup at (x, y) on the screen and carries out the chosen
// command (WM_SYSCOMMAND).
void ShowSystemMenuPopup(HWND hWnd, int x, int y);

}  // namespace platform::user
