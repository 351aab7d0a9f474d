// The desktop program's choice of backend: the desktop backends listed in this folder's
// CMakeLists.txt, tried in that order.
#pragma once

#include "backend/Backend.h"

namespace platform::backend {

// The first listed backend that opens on the user's display, or null when none does.
std::unique_ptr<Desktop> OpenDesktop();

}  // namespace platform::backend
