/*
 * Keeps the table of window classes in State().classes and answers lookups by name or atom. The
 * built-in classes are added on the first lookup, and registration looks a name up before adding
 * it, so they take the first places in the table. An atom is a place in that table plus 0xC000, so
 * entries must keep their order. Window creation and the class queries go through FindClass.
 */
#include "user/WindowClasses.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace platform::user {

namespace {

void AddClass(const char* name, WNDPROC proc, UINT style, bool isDialog) {
    auto cls = std::make_unique<WindowClass>();
    cls->name = name;
    cls->proc = proc;
    cls->style = style;
    cls->isDialog = isDialog;
    State().classes.push_back(std::move(cls));
}

void EnsureBuiltinClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    AddClass(kDialogClass, DefDlgProcA, CS_SAVEBITS | CS_DBLCLKS, true);
    AddClass("STATIC", StaticProc, CS_PARENTDC, false);
    AddClass("BUTTON", ButtonProc, CS_PARENTDC | CS_DBLCLKS, false);
}

}  // namespace

const WindowClass* FindClass(LPCSTR name) {
    EnsureBuiltinClasses();
    if (!name) return nullptr;
    std::string wanted;
    if (IS_INTRESOURCE(name)) {
        ULONG_PTR atom = reinterpret_cast<ULONG_PTR>(name);
        if (atom == 32770) {
            wanted = kDialogClass;
        } else {
            // An atom below 0xC000 gets an index equal to the size, which the range test turns
            // into null. With three built-in classes, the first registered class gets 0xC003, and
            // that atom leads back to index 3.
            auto& classes = State().classes;
            std::size_t index = atom >= 0xC000 ? atom - 0xC000 : classes.size();
            return index < classes.size() ? classes[index].get() : nullptr;
        }
    } else {
        wanted = name;
    }
    for (auto& cls : State().classes)
        if (strcasecmp(cls->name.c_str(), wanted.c_str()) == 0) return cls.get();
    return nullptr;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(wc->lpszClassName)) return 0;  // already registered
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->proc = wc->lpfnWndProc;
    cls->style = wc->style;
    cls->icon = wc->hIcon;
    cls->background = wc->hbrBackground;
    cls->instance = wc->hInstance;
    auto& classes = State().classes;
    classes.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + classes.size() - 1);
}

extern "C" BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    const WindowClass* cls = FindClass(className);
    if (!cls || !out) return FALSE;
    *out = WNDCLASSA{};
    out->style = cls->style;
    out->lpfnWndProc = cls->proc;
    out->hInstance = cls->instance;
    out->hIcon = cls->icon;
    out->hbrBackground = cls->background;
    // The name points into the class record, so it stays usable only as long as that record does.
    out->lpszClassName = cls->name.c_str();
    return TRUE;
}

extern "C" int GetClassNameA(HWND hWnd, LPSTR name, int size) {
    Window* w = Find(hWnd);
    if (!w || !name || size <= 0) return 0;
    // One byte is kept for the terminator: with size 5, BUTTON is cut to BUTT and 4 is returned.
    int n = static_cast<int>(
        std::min<std::size_t>(w->cls->name.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(name, w->cls->name.data(), static_cast<std::size_t>(n));
    name[n] = '\0';
    return n;
}
