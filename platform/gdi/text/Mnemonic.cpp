/*
 * Copies a text one code point at a time, dropping each prefix "&" and noting where the marked
 * character lands in the output.
 */
#include "gdi/text/Mnemonic.h"

#include "gdi/text/Utf8.h"

namespace platform::gdi::text {

MnemonicText ParseMnemonic(std::string_view source) {
    MnemonicText out;
    out.text.reserve(source.size());
    std::size_t codePoints = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        bool marked = false;
        if (source[pos] == '&') {
            ++pos;
            if (pos == source.size()) break;
            // In "a&&b" pos is now on the second "&", which is copied unmarked; in "a&b" it is on
            // b, which becomes the key.
            marked = source[pos] != '&';
        }
        const std::size_t start = pos;
        const char32_t c = DecodeUtf8(source, pos);
        if (marked) {
            out.underlineOffset = out.text.size();
            out.underlineLength = pos - start;
            out.underlineIndex = codePoints;
            out.key = c;
        }
        out.text.append(source.substr(start, pos - start));
        ++codePoints;
    }
    return out;
}

}  // namespace platform::gdi::text
