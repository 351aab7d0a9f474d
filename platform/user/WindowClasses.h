// Window classes: the built-in dialog, static and button classes and the program's own.
#pragma once

#include "user/UserState.h"

namespace platform::user {

inline constexpr const char* kDialogClass = "#32770";

// The class of that name (case-insensitive; MAKEINTATOM(32770) is the dialog class), or null.
const WindowClass* FindClass(LPCSTR name);

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
