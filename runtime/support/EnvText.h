// Small parsers for the driver settings read from the environment.
#pragma once

#include <string>
#include <vector>

namespace runtime::support {

// The environment variable's value, or null when it is unset.
const char* EnvValue(const char* name);

// Splits text at any of the separator characters, trimming spaces; empty items are dropped.
std::vector<std::string> SplitList(const std::string& text, const char* separators);

// Decimal or 0x-prefixed hexadecimal, with an optional K, M or G suffix (powers of 1024) for
// decimal values. False for anything else, and for a value that does not fit in 64 bits.
bool ParseNumber(const std::string& text, unsigned long long& value);

}  // namespace runtime::support
