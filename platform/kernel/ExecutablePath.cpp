/*
 * Asks the kernel through /proc/self/exe on each call and caches nothing; the folder and the base
 * name are both cut from that one path.
 */
#include "kernel/ExecutablePath.h"

#include <climits>
#include <unistd.h>

namespace platform::kernel {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string ExecutableDirectory() {
    std::string path = ExecutablePath();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ExecutableBaseName(const char* argv0) {
    std::string path = ExecutablePath();
    if (path.empty() && argv0) path = argv0;
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.bin" gives "a.b", while ".quib" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace platform::kernel
