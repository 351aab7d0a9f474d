// Message boxes: a dialog box built here from the text, with an icon, the text and one OK
// button. The backend hears of every box (the headless one logs it).
#include <algorithm>
#include <string>
#include <vector>

#include "user/Dialogs.h"
#include "user/draw/MessageBoxLayout.h"

namespace platform::user {

namespace {

// Width of a line in half-width character cells: wide (CJK) characters take two.
int LineCells(const std::string& line) {
    int cells = 0;
    for (std::size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        unsigned cp = c;
        int len = 1;
        if (c >= 0xF0)
            cp = c & 0x07, len = 4;
        else if (c >= 0xE0)
            cp = c & 0x0F, len = 3;
        else if (c >= 0xC0)
            cp = c & 0x1F, len = 2;
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < line.size(); ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        bool halfWidthKana = cp >= 0xFF61 && cp <= 0xFF9F;
        cells += (cp >= 0x1100 && !halfWidthKana) ? 2 : 1;
    }
    return cells;
}

INT_PTR CALLBACK MessageBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: draw::ArrangeMessageBox(hWnd); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The only button is OK: Escape and the close box answer OK as well.
            EndDialog(hWnd, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

}  // namespace platform::user

using namespace platform::user;

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    const char* title = caption ? caption : "Error";
    if (platform::backend::Backend* b = platform::backend::CurrentBackend())
        b->MessageBoxShown(title, body.c_str());

    // Layout in dialog units: a 4-unit cell per half-width character, 8 units per line.
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        std::size_t nl = body.find('\n', start);
        lines.push_back(
            body.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int cells = 0;
    for (const std::string& line : lines) cells = std::max(cells, LineCells(line));
    bool icon = (type & MB_ICONMASK) == MB_ICONEXCLAMATION;
    short textX = icon ? 41 : 11;
    short textW = static_cast<short>(std::max(cells * 4 + 4, 40));
    short textH = static_cast<short>(std::max<std::size_t>(lines.size(), 1) * 8);
    short contentH = static_cast<short>(std::max<int>(textH, icon ? 20 : 0));
    short width = static_cast<short>(std::max(textX + textW + 11, 50 + 22));
    short buttonY = static_cast<short>(11 + contentH + 9);
    short height = static_cast<short>(buttonY + 14 + 7);
    short textY = static_cast<short>(11 + (contentH - textH) / 2);

    std::vector<QuibDialogControl> controls;
    if (icon)
        controls.push_back(
            {"STATIC", "#32515", -1, 11, 11, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0});
    controls.push_back({"STATIC", body.c_str(), 0xFFFF, textX, textY, textW, textH,
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0});
    controls.push_back({"BUTTON", "OK", IDOK, static_cast<short>((width - 50) / 2), buttonY, 50, 14,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0});

    QuibDialogTemplate tmpl{};
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    tmpl.cx = width;
    tmpl.cy = height;
    tmpl.title = title;
    tmpl.pointSize = 9;
    tmpl.fontFace = "ＭＳ Ｐゴシック";
    tmpl.charset = 1;
    tmpl.controls = controls.data();
    tmpl.controlCount = static_cast<int>(controls.size());
    // The stock icon is looked up with no module: the dialog is made with none.
    INT_PTR result = RunDialogBox(nullptr, &tmpl, owner, MessageBoxProc, 0);
    return result == -1 ? 0 : static_cast<int>(result);
}
