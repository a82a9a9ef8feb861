#pragma once
// One swipe resolved a line at a time. The pieces are laid on a cell grid of piece numbers; each line
// along the swipe is walked from its front (the edge the pieces slide towards) to its back, and every
// mover slides forward until what stands ahead stops it, meeting on the way what the step-by-step
// swipe would have it meet. Lines do not meet under the base and paint rules, and a piece further back
// in a line reaches a cell only after every piece ahead of it, so walking front to back visits the
// pieces in the order their meetings happen in time; the step at which each mover stopped is kept, for
// the paint rules' second collision pass of a step, where a mover that stopped at that same step is
// seen with its value before painting.
//
// It covers boards under the base and paint rules whose pieces each have a cell of their own, of the
// kinds block, wall, moving wall, key, lock, magnet, gate and sticky boss (a movable piece that stops
// every mover), plus pieces on no cell; StepSwipe takes the rest.

#include <array>
#include <cstdint>

#include "game/core/solver/BoardKernel.h"

namespace CoreMechanic::Solver {

// Plays one swipe (0 up, 1 right, 2 down, 3 left) on `state` and returns true, or returns false with
// `state` untouched when the board is not one it covers. `won` is left to the caller; `blocks`, when
// given, receives the number of blocks left.
bool LineSwipe(KernelState& state, int32_t width, int32_t height, bool paint, int direction,
               KernelSwipe& report, int32_t* blocks = nullptr);

// The four swipes from one board, each on its own copy of `from` (to[direction]), the pieces laid on
// the grid once; false when the board is not one it covers.
bool LineSwipeEach(const KernelState& from, int32_t width, int32_t height, bool paint,
                   std::array<KernelState, 4>& to, std::array<KernelSwipe, 4>& reports,
                   std::array<int32_t, 4>& blocks);

}  // namespace CoreMechanic::Solver
