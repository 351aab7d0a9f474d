/*
 * Builds one constant table of dialog templates, an icon and strings, and turns the templates'
 * dialog units into pixels. Resources hands out a reference to that table, whose parts all have
 * static storage, so a caller may keep a pointer to it. The pixel helpers repeat the templates'
 * font name and size and the main dialog's extent, so a change to a template must be made there
 * too.
 */
#include "TestResources.h"

#include <windows.h>

#include "user/Dialogs.h"

namespace quibtest {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

const QuibDialogControl kModalControls[] = {
    {"STATIC", "#128", -1, 7, 7, 20, 20, kChild | SS_ICON, 0},
    {"BUTTON", "OK", IDOK, 120, 7, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "Cancel", IDCANCEL, 120, 25, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
};

const QuibDialogTemplate kDialogs[] = {
    {kMainDialog, true, WS_OVERLAPPEDWINDOW | WS_VISIBLE | DS_SETFONT, WS_EX_APPWINDOW, 0, 0, 275,
     203, "Main", 9, 0, 0, 1, "ＭＳ Ｐゴシック", nullptr, 0},
    {kModalBox, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0,
     180, 50, "Box", 9, 0, 0, 1, "ＭＳ Ｐゴシック", kModalControls, 3},
    {kHiddenDialog, true, WS_OVERLAPPEDWINDOW | DS_SETFONT, 0, 0, 0, 100, 80, "Hidden", 9, 0, 0, 1,
     "ＭＳ Ｐゴシック", nullptr, 0},
    {kEmptyModal, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 10, 10,
     100, 40, "Empty", 9, 0, 0, 1, "ＭＳ Ｐゴシック", nullptr, 0},
};

BYTE kIconIndices[32 * 32];
BYTE kIconMask[32 * 32];
const QuibIconImage kIconImages[] = {
    {32, 32, {{0, 0, 255, 0}, {255, 255, 255, 0}}, kIconIndices, kIconMask},
};
const QuibIconResource kIcons[] = {{kIcon, kIconImages, 1}};

const QuibStringResource kStrings[] = {{kString, "テスト文字列"}, {kEmptyString, ""}};

// Each number counts the entries of the array before it, so a new dialog, icon or string must
// raise it.
const QuibResourceTable kTable = {kDialogs, 4, kIcons, 1, kStrings, 2, nullptr, 0};

}  // namespace

const QuibResourceTable& Resources() { return kTable; }

// A unit is a quarter of the font's base width, rounded to nearest: with a base of 6, 275 units
// give 1650 / 4 = 412.5, so 413.
int DialogPixelsX(int cx) {
    return MulDiv(cx, platform::user::DialogBaseUnits("ＭＳ Ｐゴシック", 9).cx, 4);
}
int DialogPixelsY(int cy) {
    return MulDiv(cy, platform::user::DialogBaseUnits("ＭＳ Ｐゴシック", 9).cy, 8);
}

std::string MainClientSize() {
    return std::to_string(DialogPixelsX(275)) + "x" + std::to_string(DialogPixelsY(203));
}

}  // namespace quibtest
