// Mnemonic prefixes in control and menu texts: "&" marks the next character as the keyboard
// mnemonic, drawn underlined; "&&" stands for a literal "&".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::gdi::text {

struct MnemonicText {
    std::string text;  // the text to show, prefixes removed
    // The underlined character: its byte offset and length in text; length 0 when there is none.
    std::size_t underlineOffset = 0;
    std::size_t underlineLength = 0;
    std::size_t underlineIndex = 0;  // the same character counted in code points
    char32_t key = 0;                // the mnemonic character itself; 0 when there is none

    bool hasUnderline() const { return underlineLength > 0; }
};

// Removes the prefixes. When several characters are marked, the last one is the mnemonic. A
// lone "&" at the very end marks nothing and is dropped.
MnemonicText ParseMnemonic(std::string_view source);

}  // namespace platform::gdi::text
