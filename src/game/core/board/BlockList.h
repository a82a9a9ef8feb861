#pragma once
// The board's list of numbered blocks (a subset of its entity list, in placing order).

#include <memory>
#include <vector>

namespace CoreMechanic::Entities {

class Block;
using BlockList = std::vector<std::shared_ptr<Block>>;

}  // namespace CoreMechanic::Entities
