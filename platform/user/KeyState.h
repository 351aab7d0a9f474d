// Key state: what the backend's key events keep (GetAsyncKeyState) and what the key messages
// taken from the queue say (GetKeyState).
#pragma once

#include "user/UserState.h"

namespace platform::user {

// A key message was taken from the queue.
void NoteKeyMessageTaken(const MSG& msg);
// A modal loop of the window layer (a menu, a keyboard move) took a press of vk: the program does
// not find it pressed afterwards, nor down while it stays held (repeats included), until it is
// released and pressed again.
void TakeKey(UINT vk);
// The keyboard went to such a loop, or to the desktop: every key held now is taken so.
void TakeHeldKeys();
// Every key up and unpressed (between tests).
void ResetKeyState();

}  // namespace platform::user
