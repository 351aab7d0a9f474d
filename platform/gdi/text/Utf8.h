// UTF-8 decoding for text drawing: the program's texts are stored as UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::gdi::text {

// Decodes the code point that starts at text[pos] and advances pos past it. A malformed or
// truncated sequence yields U+FFFD and consumes one byte, so a bad byte never hides the text after
// it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Number of code points in text (malformed bytes count one each).
std::size_t CountCodePoints(std::string_view text);

}  // namespace platform::gdi::text
