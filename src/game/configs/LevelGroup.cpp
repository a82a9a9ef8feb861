/*
 * Builds a group by taking over the list passed in, and checks each index against Count() before
 * reading, so a null result can only mean a bonus slot, not a bad index.
 */
#include "game/configs/LevelGroup.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Configs {

LevelGroup::LevelGroup(bool useInRandom, std::vector<std::shared_ptr<CoreMechanic::Map::Level>> levels)
    : _useInRandom(useInRandom), _levels(std::move(levels)) {}

const std::shared_ptr<CoreMechanic::Map::Level>& LevelGroup::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("level index " + std::to_string(index) + " outside a group of " +
                                std::to_string(Count()));
    return _levels[static_cast<size_t>(index)];
}

}  // namespace Configs
