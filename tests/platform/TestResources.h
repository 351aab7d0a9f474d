// A small resource table for the platform's tests: dialog templates, an icon, strings.
#pragma once

#include <string>

#include <quibres.h>

namespace quibtest {

enum : WORD {
    kMainDialog = 200,    // overlapped, WS_VISIBLE, no controls, 275 x 203 units, 9 pt
    kModalBox = 201,      // popup with OK (default) and Cancel buttons
    kHiddenDialog = 202,  // like kMainDialog without WS_VISIBLE
    kEmptyModal = 203,    // popup without controls
    kIcon = 128,
    kString = 300,       // "テスト文字列"
    kEmptyString = 301,  // ""
};

const QuibResourceTable& Resources();

// The pixel size of cx x cy dialog units of the test templates' font (9 point).
int DialogPixelsX(int cx);
int DialogPixelsY(int cy);
// "WxH" of the main dialog's client area (275 x 203 units).
std::string MainClientSize();

}  // namespace quibtest
