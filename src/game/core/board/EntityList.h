#pragma once
// The board's list of entities. A handle keeps an entity's scene object answerable after it was
// destroyed, so the swipe engine can finish a step with entities that left the board.

#include <memory>
#include <vector>

namespace CoreMechanic::Entities {

class Entity;
using EntityList = std::vector<std::shared_ptr<Entity>>;

}  // namespace CoreMechanic::Entities
