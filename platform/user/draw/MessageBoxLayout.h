// Message boxes sized to their text: the exclamation icon at the left, the text wrapped to a
// width that reads well, the OK button centred below.
#pragma once

#include <windows.h>

namespace platform::user::draw {

// Classic sizes in pixels.
constexpr int kBoxMargin = 12;       // around the contents
constexpr int kBoxTextTrail = 18;    // after the longest line
constexpr int kBoxIconGap = 12;      // between the icon and the text
constexpr int kBoxButtonGap = 14;    // between the contents and the button
constexpr int kBoxCaptionRoom = 64;  // the caption's buttons beside its text
constexpr int kBoxMaxTextWidth = 480;

struct MessageBoxInput {
    bool hasIcon = false;
    SIZE icon{32, 32};
    SIZE text{};           // the wrapped text's extent
    SIZE button{};         // the OK button's size
    int captionWidth = 0;  // the caption's text, in the dialog font
};

struct MessageBoxGeometry {
    SIZE client{};
    RECT icon{}, text{}, button{};
};

// The widest a line of text may be on a screen this wide: 480 pixels, less on a narrow screen.
int MessageBoxTextLimit(int screenWidth);
MessageBoxGeometry LayOutMessageBox(const MessageBoxInput& input);

// Lays out a message box the window layer made (an SS_ICON static, the text static with id
// 0xFFFF, the IDOK button): measures the text in the box's font, wraps it, moves the controls
// and sizes and centres the box over its owner (else the screen), kept on the screen.
void ArrangeMessageBox(HWND box);

}  // namespace platform::user::draw
