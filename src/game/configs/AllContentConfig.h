#pragma once
// The catalogue of every shipped level and bonus pack: what remote data refers to by hash code.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/configs/LevelGroup.h"
#include "game/configs/Rewarded.h"
#include "game/core/map/Level.h"

namespace Configs {

class AllContentConfig {
public:
    AllContentConfig() = default;
    AllContentConfig(std::vector<std::shared_ptr<CoreMechanic::Map::Level>> allLevels,
                     std::vector<std::shared_ptr<Rewarded>> allRewards);

    const std::vector<std::shared_ptr<CoreMechanic::Map::Level>>& AllLevels() const { return _allLevels; }
    const std::vector<std::shared_ptr<Rewarded>>& AllRewards() const { return _allRewards; }

    // Resolves a level-group list text against the catalogue: hash 0 keeps an empty (bonus) slot, a
    // hash that names no level is skipped, and a group left without entries is dropped. Each level found
    // takes its group's useInRandom (the shared level object is written, so the last group listing a
    // level decides). None for a blank text, an empty list, or when no group remains. Throws
    // ConfigFormatError when the text is not a level-group list.
    std::optional<std::vector<LevelGroup>> JsonToLevelGroup(std::string_view json) const;

private:
    std::vector<std::shared_ptr<CoreMechanic::Map::Level>> _allLevels;
    std::vector<std::shared_ptr<Rewarded>> _allRewards;
};

}  // namespace Configs
