// How much of a shared library's file the loader maps: where the last of its segments ends, read
// from its program headers, for tests that cut a library short.
#pragma once

#include <cstdint>
#include <string>

namespace quibtest {

std::uint64_t LoadedEnd(const std::string& library);

}  // namespace quibtest
