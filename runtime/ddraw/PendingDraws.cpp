#include "ddraw/PendingDraws.h"

#include <algorithm>
#include <vector>

#include "ddraw/Device.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

namespace {

// Usually empty, at most a device or two: the viewer draws through one.
std::vector<Device*>& Pending() {
    static std::vector<Device*> devices;
    return devices;
}

}  // namespace

bool AddPending(Device* device) {
    std::vector<Device*>& p = Pending();
    if (std::find(p.begin(), p.end(), device) != p.end()) return true;
    return support::WithMemory([&] { p.push_back(device); });
}

void RemovePending(Device* device) {
    std::vector<Device*>& p = Pending();
    p.erase(std::remove(p.begin(), p.end(), device), p.end());
}

void FlushDrawsOn(const Surface& surface, const Device* except) {
    std::vector<Device*>& p = Pending();
    for (std::size_t i = 0; i < p.size();) {
        // A flush takes its device off the list.
        if (p[i] != except && p[i]->DrawsUse(surface))
            p[i]->FlushDraws();
        else
            ++i;
    }
}

Device* PresentingDevice(const Surface& surface) {
    Device* found = nullptr;
    for (Device* d : Pending()) {
        if (!d->DrawsUse(surface)) continue;
        if (found || d->Target() != &surface) return nullptr;
        found = d;
    }
    return found;
}

}  // namespace runtime::ddraw
