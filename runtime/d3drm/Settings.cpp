#include "d3drm/Settings.h"

#include "support/EnvText.h"

namespace runtime::d3drm {

namespace {

support::FailPlan g_failures;

void Load() { g_failures.Parse(support::EnvValue("QUIB_D3DRM_FAIL")); }

// Read once as the library loads.
const bool g_loaded = (Load(), true);

}  // namespace

support::FailPlan& Failures() { return g_failures; }
void ReloadSettings() { Load(); }

}  // namespace runtime::d3drm
