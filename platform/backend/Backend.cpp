// The one installed backend.
#include "backend/Backend.h"

namespace platform::backend {

namespace {
Backend* g_backend = nullptr;
}

void SetBackend(Backend* backend) { g_backend = backend; }
Backend* CurrentBackend() { return g_backend; }

}  // namespace platform::backend
