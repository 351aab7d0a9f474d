// The flush protocol: when a device's draws and clears are carried out, and what waits for them.
//
// A device's commands are in one of three states:
//   recorded   DrawPrimitive and the viewports' clears append them to the device's queue; nothing
//              is drawn yet.
//   in flight  EndScene submits what is recorded: the drawing threads carry it out while the
//              program goes on (and records the next frame into the queue's other recording).
//              One submission per device is in flight at a time; the next EndScene waits for it.
//   done       carried out: the target, its Z-buffer and the textures hold what the commands
//              leave there.
// A device with commands recorded or in flight is on the pending list. Whatever is about to read
// or change a surface's pixels, its depth, its palette tables or its texels first brings every
// device's commands that involve the surface to done (FlushDrawsOn: the recorded ones are
// submitted, then all are waited for): Lock, GetDC, a Blt from or to the surface, Load into or
// from a texture, Restore, palette and attachment changes, the release of the surface or of a
// device, and another device's drawing into the same target. A device whose commands are done
// is taken off the list. Only the drawing threads write a surface while its device's commands
// are in flight, and only the pixels those commands draw.
//
// The present (a Blt from the target onto the primary surface) is the one reader that need
// not wait: when the window's pixels take the target's as they are, it rides with the frame in
// flight (Device::PresentInto). The drawing threads copy each row of tiles into the window as
// they finish it, and the platform's window layer makes whatever reads or writes the window's
// pixels wait for them first (QuibBeginWindowWrite). The write ends, and the window shows the
// frame, when the device next waits for its frame: at the next EndScene, or at any of the
// waits above; or when the window layer needs the pixels first.
#pragma once

namespace runtime::ddraw {

class Device;
class Surface;

// False when memory for the device's place cannot be had.
bool AddPending(Device* device);
void RemovePending(Device* device);

// Brings to done the commands of every device that draws into the surface or samples it, but
// those of except (a device about to draw into the surface itself).
void FlushDrawsOn(const Surface& surface, const Device* except = nullptr);

// The one device whose recorded or in-flight commands involve the surface, when it draws into
// it and no other device's involve it: the present of its frame can ride with the frame
// (Device::PresentInto). Null otherwise.
Device* PresentingDevice(const Surface& surface);

}  // namespace runtime::ddraw
