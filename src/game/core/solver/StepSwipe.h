#pragma once
// One swipe resolved step by step, as the swipe engine resolves it: every step a penetration pass over
// the moving list, edge and blocking collision passes over the swipe's lists, and the rule set's step
// hook (paint, sticky), all in the engine's list order. It covers every board the kernel holds; the
// line-at-a-time slide (LineSwipe) takes the common boards faster and is checked against it.

#include <cstdint>

#include "game/core/solver/BoardKernel.h"

namespace CoreMechanic::Solver {

// Plays one swipe (0 up, 1 right, 2 down, 3 left) on `state`; `won` is left to the caller.
KernelSwipe StepSwipe(KernelState& state, int32_t width, int32_t height, KernelRules rules, int direction);

}  // namespace CoreMechanic::Solver
