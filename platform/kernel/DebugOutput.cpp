// Debugger output goes to standard error, byte for byte, so diagnostics can be captured.
#include <cstdio>
#include <cstring>

#include <winbase.h>

extern "C" void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::fwrite(text, 1, std::strlen(text), stderr);
    std::fflush(stderr);
}
