#include "Settings.h"

#include "support/EnvText.h"

namespace quib::d3drm {

namespace {

dx::FailPlan g_failures;

void Load() { g_failures.Parse(dx::EnvValue("QUIB_D3DRM_FAIL")); }

// Read once as the library loads.
const bool g_loaded = (Load(), true);

}  // namespace

dx::FailPlan& Failures() { return g_failures; }
void ReloadSettings() { Load(); }

}  // namespace quib::d3drm
