#pragma once
// The paint boss's placeholder: it stands on no cell; its rule set paints the floor.

#include "game/core/board/EntityPlaceholder.h"

namespace CoreMechanic::Entities {

class BossPaint : public EntityPlaceholder {
public:
    EntityTypes Type() const override { return EntityTypes::BossPaint; }
};

}  // namespace CoreMechanic::Entities
