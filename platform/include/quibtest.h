// Hooks for the platform's own tests and for test programs of the DirectX runtime.
#pragma once

#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

extern "C" {

// LoadLibraryA looks beside the executable; a test program may name another folder instead
// (an absolute path). Null restores the executable's folder.
void QuibSetModuleDirectory(const char* path);

// Destroys every window and clears the message queue, the key states and the focus, so that one
// test starts where the previous one did not leave off.
void QuibResetWindowState();

}  // extern "C"

#pragma GCC visibility pop
