// Surface loss on demand (the QUIB_DDRAW_LOSE setting): every surface of a kind is lost once,
// when the number of presentations reaches the setting's count.
#pragma once

namespace runtime::ddraw {

class Surface;

enum class LossKind { Primary, ZBuffer };

// Surfaces register while they live, so that a trigger can reach them.
// False when memory for its place on the list cannot be had.
bool RegisterForLoss(Surface* surface, LossKind kind);
void UnregisterFromLoss(Surface* surface);
// Called after each successful Blt onto a primary surface.
void CountPresentation();
// Forgets the presentation count and re-arms both triggers (settings reload).
void RestartLoss();
}  // namespace runtime::ddraw
