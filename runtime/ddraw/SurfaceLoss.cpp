/*
 * Keeps a list of registered surfaces and a count of presentations, and marks surfaces lost once a
 * configured count is reached. Both registering and presenting end in the same check, so a surface
 * made after the count was reached can still set off a waiting trigger. The list holds plain
 * pointers without references, so a surface must be taken off it before it is destroyed.
 */
#include "ddraw/SurfaceLoss.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

namespace {

struct State {
    std::vector<std::pair<Surface*, LossKind>> live;
    unsigned long presents = 0;
    bool primaryFired = false;
    bool zFired = false;
};

State& Get() {
    static State state;
    return state;
}

// Loses every live surface of the kind; false when there is none yet (the trigger stays armed).
bool Fire(LossKind kind) {
    bool any = false;
    for (auto& [surface, k] : Get().live) {
        if (k != kind) continue;
        surface->MarkLost();
        any = true;
    }
    return any;
}

// Fires each armed trigger whose count has been reached.
void Check() {
    const Settings& s = CurrentSettings();
    State& st = Get();
    // With afterPresents at 3, the third presentation fires. The test is >= because a trigger that
    // found no surface stays armed and must still fire at, say, 5.
    if (s.losePrimary.enabled && !st.primaryFired && st.presents >= s.losePrimary.afterPresents) {
        st.primaryFired = Fire(LossKind::Primary);
    }
    if (s.loseZBuffer.enabled && !st.zFired && st.presents >= s.loseZBuffer.afterPresents) {
        st.zFired = Fire(LossKind::ZBuffer);
    }
}

}  // namespace

bool RegisterForLoss(Surface* surface, LossKind kind) {
    if (!support::WithMemory([&] { Get().live.emplace_back(surface, kind); })) return false;
    Check();
    return true;
}

void UnregisterFromLoss(Surface* surface) {
    auto& live = Get().live;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const auto& entry) { return entry.first == surface; }),
               live.end());
}

void CountPresentation() {
    ++Get().presents;
    Check();
}

void RestartLoss() {
    // The list is kept, and surfaces already lost stay so.
    State& st = Get();
    st.presents = 0;
    st.primaryFired = false;
    st.zFired = false;
}

}  // namespace runtime::ddraw
