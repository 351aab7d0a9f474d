// Activation of top-level windows and the keyboard focus.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Makes top the active window (raising it); without the keyboard, only remembers it for when the
// keyboard comes back. fromBackend: the backend already knows.
void ActivateWindow(HWND top, bool fromBackend);
// A top-level window is being hidden, minimised or destroyed: hand the activation on (its owner
// first, then the topmost window that can take it) and clear a focus inside it.
void LeaveActivation(HWND top);
// Moves the focus, sending WM_KILLFOCUS and WM_SETFOCUS; no activation.
void ChangeFocus(HWND hWnd);
// Whether hWnd is focus or one of focus's ancestors.
bool ContainsFocus(HWND hWnd);
void RaiseInZOrder(HWND top);

}  // namespace platform::user
