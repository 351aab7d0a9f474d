// Places where the drawing of text, controls and menus plugs into the window layer. Until a
// painter is installed, dialogs and controls paint plain backgrounds only.
#pragma once

#include <windows.h>

namespace platform {

// Paints a window of one class ("#32770" for dialogs, "STATIC", "BUTTON") inside WM_PAINT;
// paint is the BeginPaint result. Installed painters replace the plain background fill.
using WindowPainter = void (*)(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);
void SetClassPainter(const char* className, WindowPainter painter);
WindowPainter GetClassPainter(const char* className);

// Dialog base units (average character width and height in pixels) of a font; the fallback is
// half the pixel height by the pixel height at 96 dots per inch (6 x 12 for 9 points).
using DialogBaseUnitsProvider = SIZE (*)(const char* fontFace, int pointSize);
void SetDialogBaseUnitsProvider(DialogBaseUnitsProvider provider);
SIZE DialogBaseUnits(const char* fontFace, int pointSize);

// Shows hMenu as a popup at (x, y) on the screen for owner and tracks it until an item is chosen
// or the menu is dismissed: returns the chosen id, 0 for none. Without a handler popups are not
// shown and TrackPopupMenu returns 0.
using MenuPopupHandler = UINT (*)(HMENU hMenu, int x, int y, HWND owner);
void SetMenuPopupHandler(MenuPopupHandler handler);

// Lays out a message box to fit its text: moves and sizes the icon static, the text static
// (id 0xFFFF) and the OK button, then sizes and centres the box (over its owner, else the
// screen). Called inside the box's WM_INITDIALOG; without an arranger the dialog-unit layout stays.
using MessageBoxArranger = void (*)(HWND box);
void SetMessageBoxArranger(MessageBoxArranger arranger);
MessageBoxArranger GetMessageBoxArranger();

// The dialog colour behind dialogs and controls (RGB(212, 208, 200)).
constexpr COLORREF kDialogColor = RGB(212, 208, 200);
// Fills rect (client coordinates) of hWnd's pixels with a colour, clipped.
void FillClientRect(HWND hWnd, const RECT& rect, COLORREF color);

}  // namespace platform
