/*
 * Reads environment variables and parses their text into lists and numbers. The parsers work on
 * any string and keep no state between calls.
 */
#include "support/EnvText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace runtime::support {

const char* EnvValue(const char* name) { return std::getenv(name); }

std::vector<std::string> SplitList(const std::string& text, const char* separators) {
    std::vector<std::string> items;
    std::string current;
    auto flush = [&] {
        std::size_t b = current.find_first_not_of(" \t");
        std::size_t e = current.find_last_not_of(" \t");
        if (b != std::string::npos) items.push_back(current.substr(b, e - b + 1));
        current.clear();
    };
    for (char c : text) {
        if (std::strchr(separators, c)) {
            flush();
        } else {
            current += c;
        }
    }
    // The last item has no separator after it, so it is flushed here.
    flush();
    return items;
}

bool ParseNumber(const std::string& text, unsigned long long& value) {
    if (text.empty()) return false;
    const char* s = text.c_str();
    char* end = nullptr;
    // A bare "0x" is too short to count as hexadecimal: it parses as decimal 0 and is then refused
    // for its "x".
    bool hex = text.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    // strtoull itself would accept leading spaces and a sign, even a minus.
    if (!std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    unsigned long long v = std::strtoull(s, &end, hex ? 16 : 10);
    if (errno == ERANGE) return false;  // too many digits for 64 bits
    unsigned long long scale = 1;
    if (!hex && *end) {
        switch (std::toupper(static_cast<unsigned char>(*end))) {
        case 'K': scale = 1ull << 10; break;
        case 'M': scale = 1ull << 20; break;
        case 'G': scale = 1ull << 30; break;
        default: return false;
        }
        ++end;
    }
    if (*end) return false;
    // Dividing avoids overflow in the test itself: with G the limit is 17179869183, so
    // 17179869184G is refused, while 64K passes and gives 65536.
    if (v > ULLONG_MAX / scale) return false;  // the suffix takes it past 64 bits
    value = v * scale;
    return true;
}

}  // namespace runtime::support
