// Debugger output goes to standard error, byte for byte, so diagnostics can be captured; a
// program may turn it off, as nobody reads a debugger's window on the desktop.
#include "kernel/DebugOutput.h"

#include <cstdio>
#include <cstring>

#include <winbase.h>

namespace platform::kernel {

namespace {

bool toStandardError = true;

}  // namespace

void SetDebugOutputToStandardError(bool on) { toStandardError = on; }
bool DebugOutputToStandardError() { return toStandardError; }

}  // namespace platform::kernel

extern "C" void OutputDebugStringA(LPCSTR text) {
    if (!text || !platform::kernel::DebugOutputToStandardError()) return;
    std::fwrite(text, 1, std::strlen(text), stderr);
    std::fflush(stderr);
}
