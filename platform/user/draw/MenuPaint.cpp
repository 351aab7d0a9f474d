/*
 * Draws the menu from the outside in: two bevel lines, the face, then each row with its highlight
 * beneath its text. Positions come ready from the geometry, so entries and rows must be in the
 * same order.
 */
#include "user/draw/MenuPaint.h"

#include "user/draw/GdiTools.h"

namespace platform::user::draw {

namespace {

// Both texts share one rectangle, aligned to opposite sides. The label's "&" becomes an underline,
// while DT_NOPREFIX keeps an "&" in the accelerator literal.
void DrawItemText(HDC hdc, const MenuEntry& e, RECT area, bool highlighted) {
    auto draw = [&](const RECT& r, COLORREF color) {
        RECT labelRect = r, acceleratorRect = r;
        SetTextColor(hdc, color);
        DrawTextA(hdc, e.label.c_str(), -1, &labelRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        if (!e.accelerator.empty())
            DrawTextA(hdc, e.accelerator.c_str(), -1, &acceleratorRect,
                      DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    if (e.grayed) {
        // The white copy belongs to the plain menu face, so a highlighted row gets the grey text
        // alone.
        if (!highlighted) {
            // Etched: a white copy one pixel down and right under the grey.
            RECT shadow = area;
            OffsetRect(&shadow, 1, 1);
            draw(shadow, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        draw(area, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    draw(area, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

}  // namespace

// Measuring and painting both take the font from here; with different fonts the text would not fit
// the columns laid out for it.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void PaintMenu(HDC hdc, const std::vector<MenuEntry>& entries, const MenuGeometry& g,
               int selected) {
    RECT r{0, 0, g.size.cx, g.size.cy};
    Edge(hdc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
    Edge(hdc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    // Two of the three kMenuFrame pixels are bevel by now, so this fill also supplies the third,
    // the line of face around the rows.
    FillSolid(hdc, r, GetSysColor(COLOR_MENU));

    FontScope font(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t i = 0; i < entries.size() && i < g.rows.size(); ++i) {
        const MenuEntry& e = entries[i];
        const RECT& row = g.rows[i];
        if (e.separator) {
            // Puts the dark and light lines about the middle: a 9-pixel row with top 3 gives 3 + 4
            // - 1 = 6, so they fall on 6 and 7.
            const LONG y = row.top + (row.bottom - row.top) / 2 - 1;
            FillSolid(hdc, RECT{row.left + 1, y, row.right - 1, y + 1},
                      GetSysColor(COLOR_BTNSHADOW));
            FillSolid(hdc, RECT{row.left + 1, y + 1, row.right - 1, y + 2},
                      GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool highlighted = static_cast<int>(i) == selected;
        // Fills the full row, check and arrow columns included, and must come before the text it
        // would otherwise cover.
        if (highlighted) FillSolid(hdc, row, GetSysColor(COLOR_HIGHLIGHT));
        DrawItemText(hdc, e, RECT{g.labelLeft, row.top, g.acceleratorRight, row.bottom},
                     highlighted);
    }
}

}  // namespace platform::user::draw
