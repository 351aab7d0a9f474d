// What a run-time module's file must be before the dynamic loader is given it: a regular file
// (so that opening it cannot block) holding an ELF image whose every segment lies within the
// file. The loader maps segments without checking them against the file's size, so a truncated
// library would end the program with SIGBUS the moment a missing page is touched.
#pragma once

#include <string>

namespace platform::kernel {

// true when the file may be loaded; false with the reason ("truncated: a segment ends at byte
// N of a file of M", "not an ELF file", or the file reader's reasons).
bool ModuleFileComplete(const std::string& path, std::string& why);

}  // namespace platform::kernel
