// Where the running executable lives.
#pragma once

#include <string>

namespace platform::kernel {

// The executable's absolute path (symbolic links resolved), empty when unknown.
std::string ExecutablePath();
// The executable's folder, without a trailing slash.
std::string ExecutableDirectory();
// The executable's file name without folder and without extension ("quib" for /x/quib.bin).
std::string ExecutableBaseName(const char* argv0);

}  // namespace platform::kernel
