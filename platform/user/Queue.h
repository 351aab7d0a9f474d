// The GUI thread's message queue: posted messages, the quit flag and paint requests.
#pragma once

#include "user/UserState.h"

namespace platform::user {

void PostInternal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, bool atFront = false);
// Removes every posted message addressed to hWnd.
void DropMessagesFor(HWND hWnd);
// The next message matching the filter: posted ones first, then WM_QUIT, then WM_PAINT.
bool PeekInternal(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove);
bool QueueHasMessages();
// Lets the backend deliver input (timeoutMs 0: poll; INFINITE: until input).
void PumpBackend(DWORD timeoutMs);

// Paint requests (Paint.cpp): the first visible window, parents before children, that needs
// painting and passes the filter; null for none.
HWND FindWindowToPaint(HWND filter);
// Key state (KeyState.cpp): a key message was taken from the queue.
void NoteKeyMessageTaken(const MSG& msg);
// A modal loop of the window layer (a menu, a keyboard move) took a press of vk: the program does
// not find it pressed afterwards, nor down while it stays held (repeats included), until it is
// released and pressed again.
void TakeKey(UINT vk);
// The keyboard went to such a loop, or to the desktop: every key held now is taken so.
void TakeHeldKeys();

}  // namespace platform::user
