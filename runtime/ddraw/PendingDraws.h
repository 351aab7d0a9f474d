// Devices whose queues hold draws not yet carried out, so that whatever is about to read or
// change a surface's pixels, its palette tables or its texels can have the draws that involve
// the surface done first.
#pragma once

namespace runtime::ddraw {

class Device;
class Surface;

// False when memory for the device's place cannot be had.
bool AddPending(Device* device);
void RemovePending(Device* device);

// Carries out the pending draws of every device that draws into the surface or samples it, but
// those of except (a device about to draw into the surface itself).
void FlushDrawsOn(const Surface& surface, const Device* except = nullptr);

}  // namespace runtime::ddraw
