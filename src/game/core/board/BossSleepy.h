#pragma once
// The sleepy boss's placeholder on its cell (the sleepy boss is a kind of sticky-boss stage).

#include "game/core/board/EntityPlaceholder.h"

namespace CoreMechanic::Entities {

class BossSleepy : public EntityPlaceholder {
public:
    EntityTypes Type() const override { return EntityTypes::BossSleepy; }
};

}  // namespace CoreMechanic::Entities
