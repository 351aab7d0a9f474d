// String resources.
#include <algorithm>
#include <cstring>

#include <windows.h>

extern "C" int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    const char* text = QuibFindString(id);
    if (!text) {
        if (buffer && size > 0) buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 stores "Hel" and returns 3,
    // and a size of 1 stores an empty string.
    std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
