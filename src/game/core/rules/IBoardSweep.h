#pragma once
// The sweep that clears a won board: every entity of the board except the walls and the spared ones
// shrinks away, row by row. The level animator does it on screen; rule sets of special and boss stages
// start it when their stage is won (the merge-target rules wait for it, the others do not).

#include "engine/tasks/Task.h"

#include "game/core/board/EntityList.h"

namespace CoreMechanic {

class IBoardSweep {
public:
    virtual ~IBoardSweep() = default;

    // Sweeps away every entity of the board but the walls and `notAnimate`; the result is how many
    // entities were swept. The list is taken by value: callers start the sweep without waiting for it.
    virtual Engine::Task<int> AnimateDisappear(Entities::EntityList notAnimate) = 0;
};

}  // namespace CoreMechanic
