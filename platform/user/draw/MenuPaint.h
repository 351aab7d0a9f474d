// The picture of an open popup menu.
#pragma once

#include "user/draw/MenuLayout.h"

namespace platform::user::draw {

// The font popup menus draw with: the interface font.
HFONT MenuFont();
// Draws the frame, the rows, the highlight of row selected (-1: none), the separators, the
// labels with their mnemonic underlines and the right-aligned accelerators.
void PaintMenu(HDC hdc, const std::vector<MenuEntry>& entries, const MenuGeometry& geometry,
               int selected);

}  // namespace platform::user::draw
