// The program's resource table: both dialog templates, the string table, the icon and the
// reference bitmaps.
#include "res/Resources.h"

#include <quibres.h>
#include <windows.h>

#include "quib/Version.h"
#include "res/Bitmaps.h"
#include "res/IconImages.h"
#include "res/resource.h"

namespace {

// Full-width letters around an ordinary space.
constexpr const char kDialogFont[] = "ＭＳ Ｐゴシック";

// "#128" names the icon by number and must follow IDR_MAINFRAME if that id changes, since nothing
// ties the string to the macro. The OK button ends at 178 + 50 = 228, which leaves 7 at the right
// of the 235-wide dialog.
const QuibDialogControl kAboutControls[] = {
    {"STATIC", "#128", -1, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0},
    {"STATIC", "Quib Version " QUIB_VERSION, -1, 40, 10, 119, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0},
    {"STATIC", "Copyright (C) 2026 Quib", -1, 40, 25, 119, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {"BUTTON", "OK", IDOK, 178, 7, 50, 14,
     WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
};

const QuibDialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0,
     235, 55, "Sorvelのﾊﾞｰｼﾞｮﾝ情報", 9, 0, 0, DEFAULT_CHARSET, kDialogFont, kAboutControls,
     static_cast<int>(sizeof(kAboutControls) / sizeof(kAboutControls[0]))},
    {IDD_VIEWER_DIALOG, true, WS_OVERLAPPEDWINDOW | WS_VISIBLE | DS_SETFONT, WS_EX_APPWINDOW, 0, 0,
     275, 203, "Quib", 9, 0, 0, DEFAULT_CHARSET, kDialogFont, NULL, 0},
};

// The 2 is the length of g_mainIconImages.
const QuibIconResource kIcons[] = {
    {IDR_MAINFRAME, g_mainIconImages, 2},
};

const QuibStringResource kStrings[] = {
    {IDS_ABOUTBOX, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

}  // namespace

// Each array is followed by its count. The sizeof counts follow the arrays by themselves;
// g_bitmaps and g_bitmapCount are constant-initialised in their own file, so they are already set
// when this table is filled at start-up.
const QuibResourceTable g_resources = {
    kDialogs,  static_cast<int>(sizeof(kDialogs) / sizeof(kDialogs[0])),
    kIcons,    static_cast<int>(sizeof(kIcons) / sizeof(kIcons[0])),
    kStrings,  static_cast<int>(sizeof(kStrings) / sizeof(kStrings[0])),
    g_bitmaps, g_bitmapCount,
};
