// Runs a piece of a test in a child process that is killed when it has not finished in time, so
// that a test of something that must never block fails, instead of hanging, when it does block.
#pragma once

#include <functional>

namespace quibtest {

// body's result as the child's exit code (0 to 255), kEscapedFromChild when an exception left
// body, or -1 when the child was killed (it was still running after the limit) or did not end
// normally.
inline constexpr int kEscapedFromChild = 255;
int RunInChild(const std::function<int()>& body, unsigned limitSeconds = 30);

}  // namespace quibtest
