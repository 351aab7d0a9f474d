// Surface loss on demand (the QUIB_DDRAW_LOSE setting): every surface of a kind is lost once,
// when the number of presentations reaches the setting's count.
#pragma once

namespace quib::ddraw {

class Surface;

namespace SurfaceLoss {

enum class Kind { Primary, ZBuffer };

// Surfaces register while they live, so that a trigger can reach them.
void Register(Surface* surface, Kind kind);
void Unregister(Surface* surface);
// Called after each successful Blt onto a primary surface.
void Presented();
// Forgets the presentation count and re-arms both triggers (settings reload).
void Restart();

}  // namespace SurfaceLoss
}  // namespace quib::ddraw
