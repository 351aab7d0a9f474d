/*
 * Fits a message box to its text in three stages: ArrangeMessageBox reads sizes from the live
 * controls and measures the text with GDI, LayOutMessageBox turns those numbers into rectangles
 * without touching a window, and Place moves the controls there. The screen DC serves for
 * measuring only; nothing is drawn. Measuring must come first, since the wrapped extent decides
 * the box's size and every position.
 */
#include "user/draw/MessageBoxLayout.h"

#include <algorithm>
#include <string>

#include "user/draw/GdiTools.h"

namespace platform::user::draw {

namespace {

constexpr int kTextControlId = 0xFFFF;

// Returns the first direct child that is an icon static, or null, which the layout takes as a box
// without an icon.
HWND FindIconStatic(HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(c, name, sizeof(name));
        if (std::string(name) == "STATIC" &&
            (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return c;
    }
    return nullptr;
}

// DT_CALCRECT only computes the rectangle. A word wider than the given width widens it, so the
// returned cx can exceed width.
SIZE MeasureAt(HDC dc, const std::string& text, int width) {
    RECT r{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The text wrapped at the limit, then narrowed as far as it goes without another line, so that a
// wrapped text fills its lines evenly instead of leaving a word or two alone on the last one.
SIZE MeasureText(HDC dc, const std::string& text, int limit) {
    const SIZE widest = MeasureAt(dc, text, limit);
    // Binary search for the smallest width that keeps the line count. With high 300, mid is 150;
    // if that adds a line, low becomes 151, else high becomes 150. An extent of width 0 skips the
    // loop.
    int low = 1, high = widest.cx;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (MeasureAt(dc, text, mid).cy <= widest.cy)
            high = mid;
        else
            low = mid + 1;
    }
    // Measured again because the real extent can differ from the width tried, as with one long
    // word.
    const SIZE narrow = MeasureAt(dc, text, high);
    return narrow.cy == widest.cy ? narrow : widest;
}

void Place(HWND control, const RECT& r) {
    if (control) MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

// Two thirds of the screen, held within 120 to 480: 640 gives 426, 1024 gives 480 and 150 gives
// 120.
int MessageBoxTextLimit(int screenWidth) {
    return std::max(120, std::min(kBoxMaxTextWidth, screenWidth * 2 / 3));
}

// With a 32 x 32 icon, a 200 x 13 text, a 75 x 23 button and a 60 pixel caption, the text starts
// at (56, 21), the client is 274 x 93 and the button sits at (99, 58).
MessageBoxGeometry LayOutMessageBox(const MessageBoxInput& in) {
    MessageBoxGeometry g;
    const int textLeft = in.hasIcon ? kBoxMargin + in.icon.cx + kBoxIconGap : kBoxMargin;
    const int iconHeight = in.hasIcon ? in.icon.cy : 0;
    const int contentHeight = std::max<int>(iconHeight, in.text.cy);
    if (in.hasIcon)
        g.icon = RECT{kBoxMargin, kBoxMargin, kBoxMargin + in.icon.cx, kBoxMargin + in.icon.cy};
    // A text shorter than the icon sits at the icon's middle.
    const int textTop = kBoxMargin + (contentHeight - in.text.cy) / 2;
    g.text = RECT{textLeft, textTop, textLeft + in.text.cx, textTop + in.text.cy};
    g.client.cx = std::max({textLeft + static_cast<int>(in.text.cx) + kBoxTextTrail,
                            static_cast<int>(in.button.cx) + 2 * kBoxMargin,
                            in.captionWidth + kBoxCaptionRoom});
    const int buttonTop = kBoxMargin + contentHeight + kBoxButtonGap;
    const int buttonLeft = (g.client.cx - in.button.cx) / 2;
    g.button = RECT{buttonLeft, buttonTop, buttonLeft + in.button.cx, buttonTop + in.button.cy};
    g.client.cy = buttonTop + in.button.cy + kBoxMargin;
    return g;
}

void ArrangeMessageBox(HWND box) {
    HWND textControl = GetDlgItem(box, kTextControlId);
    HWND button = GetDlgItem(box, IDOK);
    HWND icon = FindIconStatic(box);
    // Leaves before anything has moved when a required control is absent.
    if (!textControl || !button) return;

    MessageBoxInput in;
    in.hasIcon = icon != nullptr;
    if (icon) {
        RECT iconRect;
        GetClientRect(icon, &iconRect);
        in.icon = SIZE{iconRect.right, iconRect.bottom};
    }
    RECT buttonRect;
    GetClientRect(button, &buttonRect);
    in.button = SIZE{buttonRect.right, buttonRect.bottom};
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
              screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HDC dc = GetDC(nullptr);
    {
        // The inner block ends the FontScope before ReleaseDC gives the DC back.
        FontScope font(dc, FontFor(textControl));
        in.text = MeasureText(dc, WindowText(textControl), MessageBoxTextLimit(screenWidth));
        const std::string caption = WindowText(box);
        SIZE captionSize{};
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &captionSize);
        in.captionWidth = captionSize.cx;
    }
    ReleaseDC(nullptr, dc);

    const MessageBoxGeometry g = LayOutMessageBox(in);
    Place(icon, g.icon);
    Place(textControl, g.text);
    Place(button, g.button);

    RECT area{0, 0, screenWidth, screenHeight};
    if (HWND owner = GetWindow(box, GW_OWNER)) GetWindowRect(owner, &area);
    int x = area.left + (area.right - area.left - g.client.cx) / 2;
    int y = area.top + (area.bottom - area.top - g.client.cy) / 2;
    // The lower bound is applied last, so a box larger than the screen keeps its top-left corner
    // visible.
    x = std::max(0, std::min(x, screenWidth - static_cast<int>(g.client.cx)));
    y = std::max(0, std::min(y, screenHeight - static_cast<int>(g.client.cy)));
    MoveWindow(box, x, y, g.client.cx, g.client.cy, TRUE);
}

}  // namespace platform::user::draw
