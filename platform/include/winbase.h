// Kernel services the viewer and the DirectX runtime use: debugger output, the clock, pauses,
// run-time module loading and the wait for window input.
#pragma once

#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

#define INFINITE 0xFFFFFFFF

// MsgWaitForMultipleObjects.
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

// GetLastError values the platform sets.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

extern "C" {

// Writes text unchanged to standard error (the debugger output of this platform).
void OutputDebugStringA(LPCSTR text);

// Pauses for ms milliseconds of the backend's clock (virtual under the headless backend).
void Sleep(DWORD ms);
// Milliseconds of the backend's clock since some fixed start.
DWORD GetTickCount();

// "name.dll" loads "libname.so" from the executable's own folder and nowhere else. Names with
// a path separator are refused (NULL, ERROR_MOD_NOT_FOUND).
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// NULL: the program itself (its resources).
HMODULE GetModuleHandleA(LPCSTR moduleName);

DWORD GetLastError();
void SetLastError(DWORD error);

// Waits until window input is waiting in the queue or ms milliseconds pass. Only the form with
// no handles is supported: count 0, handles NULL. WAIT_OBJECT_0 when input waits, else
// WAIT_TIMEOUT.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask);

int MulDiv(int number, int numerator, int denominator);

}  // extern "C"

#define OutputDebugString OutputDebugStringA
#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA

#pragma GCC visibility pop
