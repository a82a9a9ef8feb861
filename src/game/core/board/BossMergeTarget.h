#pragma once
// The merge-target boss's placeholder: it stands on no cell; its rule set keeps the target value.

#include "game/core/board/EntityPlaceholder.h"

namespace CoreMechanic::Entities {

class BossMergeTarget : public EntityPlaceholder {
public:
    EntityTypes Type() const override { return EntityTypes::BossMergeTarget; }
};

}  // namespace CoreMechanic::Entities
