// Key state: what the backend's key events keep (GetAsyncKeyState) and what the key messages
// taken from the queue say (GetKeyState).
#pragma once

#include "user/UserState.h"

namespace platform::user {

// A key message was taken from the queue.
void NoteKeyMessageTaken(const MSG& msg);
// A modal loop of the window layer (a menu, a keyboard move) used up a press of vk: it no longer
// counts as pressed since the last GetAsyncKeyState. A key still held stays down.
void ForgetKeyPress(UINT vk);
// Every key up and unpressed (between tests).
void ResetKeyState();

}  // namespace platform::user
