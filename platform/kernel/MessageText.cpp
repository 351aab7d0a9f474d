#include "kernel/MessageText.h"

#include <algorithm>
#include <cstdio>

namespace platform::kernel {

std::string Excerpt(std::string_view text, std::size_t limit) {
    std::size_t cut = std::min(text.size(), limit);
    // Cut before a character, not within one of UTF-8's sequences.
    if (cut < text.size())
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out;
    auto hex = [&out](unsigned char b) {
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02X", b);
        out += text;
    };
    for (std::size_t i = 0; i < cut; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < cut ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (b < 0x20 || b == 0x7F) {
            hex(b);
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F, the second set of controls (U+009B starts a command as ESC [ does).
            hex(b);
            hex(next);
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
    if (cut < text.size()) out += "...";
    return out;
}

}  // namespace platform::kernel
