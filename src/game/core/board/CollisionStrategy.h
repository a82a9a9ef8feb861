#pragma once
// The answer of a standing entity to a mover that wants to step into its cell (Entity::OnBlocking).

#include <cstdint>

namespace CoreMechanic::Entities {

enum class CollisionStrategy : int32_t {
    None = 0,  // the mover may enter
    Stop = 1,  // the mover stops where it is
};

}  // namespace CoreMechanic::Entities
