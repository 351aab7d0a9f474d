// Where the debugger output goes. Each program decides once, before its framework runs: the
// headless runner always writes it to standard error, the desktop program only when asked.
#pragma once

#pragma GCC visibility push(default)  // the programs call it through the library

namespace platform::kernel {

// On (the default): OutputDebugStringA writes to standard error. Off: it writes nothing.
void SetDebugOutputToStandardError(bool on);
bool DebugOutputToStandardError();

}  // namespace platform::kernel

#pragma GCC visibility pop
