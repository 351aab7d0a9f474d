// Small drawing helpers the painters share: solid fills, the two-colour edges of the classic 3D
// look, the dotted focus frame, and the font a control draws with.
#pragma once

#include <string>

#include <windows.h>
#include <wingdi_text.h>

namespace platform::user::draw {

void FillSolid(HDC hdc, const RECT& rect, COLORREF color);
// A one-pixel frame just inside rect.
void FrameSolid(HDC hdc, const RECT& rect, COLORREF color);
// A one-pixel edge just inside rect: the top and left lines in topLeft, the bottom and right
// lines in bottomRight (which owns both corners it touches).
void Edge(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// The keyboard focus frame: every other pixel along the inside of rect, starting at its corner.
void DottedFrame(HDC hdc, const RECT& rect, COLORREF color);

// The font a window draws its text with: its own (WM_SETFONT), else its dialog's, else the
// stock interface font.
HFONT FontFor(HWND hWnd);
std::string WindowText(HWND hWnd);

// Selects a font into a DC for the life of the scope and puts the old one back.
class FontScope {
public:
    FontScope(HDC hdc, HFONT font) : hdc_(hdc), old_(font ? SelectObject(hdc, font) : nullptr) {}
    ~FontScope() {
        if (old_) SelectObject(hdc_, old_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC hdc_;
    HGDIOBJ old_;
};

}  // namespace platform::user::draw
