// The desktop's scale: a program of the DirectX 5 years declares no DPI awareness, so on a
// high-resolution screen its windows are shown enlarged as a whole, each pixel as an S x S
// block, and the program never sees the difference.
#pragma once

#include <string>

namespace platform::backend {

constexpr int kMaxScale = 8;

// A coordinate or a length on the real screen in the window layer's pixels at a scale: the
// pixel whose block holds it (rounding down, also left of and above the screen's origin).
constexpr int ScreenToLayer(int screen, int scale) {
    return screen >= 0 ? screen / scale : -((-screen + scale - 1) / scale);
}

struct ScaleChoice {
    int scale = 1;
    // For the user: a line for each setting that broke the rule (DesktopSetting.h) where it
    // would have given the scale, naming the scale used instead.
    std::string warning;
};

// S from QUIB_SCALE (a whole number from 1 to kMaxScale), else GDK_SCALE (the same), else the X
// resource Xft.dpi / 96 rounded to the nearest whole number with halves rounding down (1.5
// counts as 1), else 1. Null or empty arguments are unset. A setting that breaks the rule is
// passed over and said; one after a usable setting is not looked at.
ScaleChoice ChooseScale(const char* quibScale, const char* gdkScale, const char* xftDpi);

// The value of Xft.dpi in an X resource database string (RESOURCE_MANAGER), or "" without one.
std::string XftDpiOf(const char* resources);

}  // namespace platform::backend
