/*
 * Turns the type bits of a stat mode into a refusal phrase; a mode matching none of the listed
 * types, a regular file's included, gives "of an unknown kind".
 */
#include "kernel/FileKind.h"

#include <sys/stat.h>

namespace platform::kernel {

std::string NotARegularFile(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISLNK(mode)  ? "a symbolic link"
                                        : "of an unknown kind";
    return std::string("not a regular file (") + kind + ")";
}

}  // namespace platform::kernel
