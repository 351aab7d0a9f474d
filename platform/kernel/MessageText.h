// Text from outside (a script's words, file names) as messages quote it: short, and with no byte
// that a terminal would take as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::kernel {

// At most limit bytes of text (cut at a character's start, "..." added), control characters
// written as \xNN byte by byte (C0 controls, DEL, and U+0080 to U+009F in their UTF-8 form).
std::string Excerpt(std::string_view text, std::size_t limit = 40);

// A file name in a message: whole unless it is absurdly long, and printable.
inline constexpr std::size_t kFileNameExcerptBytes = 256;
inline std::string FileNameExcerpt(std::string_view path) {
    return Excerpt(path, kFileNameExcerptBytes);
}

}  // namespace platform::kernel
