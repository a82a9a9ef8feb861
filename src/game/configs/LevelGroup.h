#pragma once
// A run of levels that the level sources play in order or shuffled. An empty entry is a bonus-level
// slot: the game offers a bonus pack there instead of a level.

#include <memory>
#include <vector>

#include "game/core/map/Level.h"

namespace Configs {

class LevelGroup {
public:
    LevelGroup() = default;
    LevelGroup(bool useInRandom, std::vector<std::shared_ptr<CoreMechanic::Map::Level>> levels);

    // The level at index (null for a bonus slot); std::out_of_range outside the group.
    const std::shared_ptr<CoreMechanic::Map::Level>& operator[](int index) const;
    int Count() const { return static_cast<int>(_levels.size()); }
    const std::vector<std::shared_ptr<CoreMechanic::Map::Level>>& Levels() const { return _levels; }

    bool UseInRandom() const { return _useInRandom; }
    void SetUseInRandom(bool useInRandom) { _useInRandom = useInRandom; }

private:
    bool _useInRandom = false;
    std::vector<std::shared_ptr<CoreMechanic::Map::Level>> _levels;
};

}  // namespace Configs
