/*
 * Sizes a popup menu in two passes: the first finds the widest label and accelerator, which fix
 * the common row width, and the second stacks the rows downward. Separators get rows too, so a row
 * number from RowAt is also an index into the entries.
 */
#include "user/draw/MenuLayout.h"

#include <algorithm>

#include "gdi/text/Mnemonic.h"

namespace platform::user::draw {

MenuGeometry LayOutMenu(const std::vector<MenuEntry>& entries, const TextWidth& width,
                        int lineHeight) {
    MenuGeometry g;
    const int itemHeight = std::max(lineHeight + 5, kMenuMinimumItemHeight);
    int widestLabel = 0, widestAccelerator = 0;
    for (const MenuEntry& e : entries) {
        if (e.separator) continue;
        widestLabel = std::max(widestLabel, width(gdi::text::ParseMnemonic(e.label).text));
        if (!e.accelerator.empty())
            widestAccelerator = std::max(widestAccelerator, width(e.accelerator));
    }
    // The gap is reserved only if some item has an accelerator. Widths of 60 and 40 give 60 + 18 +
    // 40 = 118 here and 158 for the whole menu.
    const int columns = widestLabel +
                        (widestAccelerator > 0 ? kMenuAcceleratorGap + widestAccelerator : 0);
    g.size.cx = 2 * kMenuFrame + kMenuCheckColumn + columns + kMenuArrowColumn;
    g.labelLeft = kMenuFrame + kMenuCheckColumn;
    g.acceleratorRight = g.labelLeft + columns;
    int y = kMenuFrame;
    for (const MenuEntry& e : entries) {
        const int h = e.separator ? kMenuSeparatorHeight : itemHeight;
        g.rows.push_back(RECT{kMenuFrame, y, g.size.cx - kMenuFrame, y + h});
        y += h;
    }
    g.size.cy = y + kMenuFrame;
    return g;
}

// PtInRect leaves out the bottom edge, so a point where two rows meet belongs to the lower one.
int RowAt(const MenuGeometry& geometry, POINT point) {
    for (std::size_t i = 0; i < geometry.rows.size(); ++i)
        if (PtInRect(&geometry.rows[i], point)) return static_cast<int>(i);
    return -1;
}

}  // namespace platform::user::draw
