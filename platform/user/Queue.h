// The GUI thread's message queue: posted messages and the quit flag; paint requests come from
// Paint.h, key state from KeyState.h.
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

}  // namespace platform::user
