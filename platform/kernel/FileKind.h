// What a path names when it is not a regular file, in the words the file messages use.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform::kernel {

// "not a regular file (a FIFO)", "... (a folder)", "... (a character device)", ...
std::string NotARegularFile(mode_t mode);

}  // namespace platform::kernel
