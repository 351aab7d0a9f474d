// Popup menus on the screen: a window of their own over the owner, tracked by a loop of their
// own until an item is chosen or the menu is dismissed. The system menu and TrackPopupMenu both
// come here.
#pragma once

#include "user/draw/MenuLayout.h"

namespace platform::user::draw {

// The class of popup menu windows: captionless popups, tool windows, never activated.
constexpr const char kMenuClass[] = "#32768";

// Shows hMenu with its top-left corner at (x, y) on the screen (moved left or up to stay on it)
// for owner and tracks it: the chosen item's id, or 0 when dismissed (Escape, Alt, F10, a
// click outside, the owner losing the activation or going away, the quit message).
UINT TrackMenuPopup(HMENU hMenu, int x, int y, HWND owner);

// The geometry a menu gets with the menu font.
MenuGeometry MeasureMenu(const std::vector<MenuEntry>& entries);
// Where a popup of size goes when asked for at (x, y): on the screen.
POINT PlaceMenu(SIZE size, int x, int y, int screenWidth, int screenHeight);

}  // namespace platform::user::draw
