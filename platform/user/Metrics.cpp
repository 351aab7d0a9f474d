// System metrics: the screen's size from the backend, fixed sizes for the rest. The frame and
// caption belong to the window manager, so their sizes are the usual ones, for information only.
#include "user/Surface.h"

extern "C" int GetSystemMetrics(int index) {
    using namespace platform::user;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return ScreenWidth();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED: return ScreenHeight();
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    default: return 0;
    }
}
