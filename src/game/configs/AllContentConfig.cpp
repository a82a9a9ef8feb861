/*
 * Turns a JSON list of level groups, which name levels by hash code, into groups holding the
 * config's own shared Level objects.
 */
#include "game/configs/AllContentConfig.h"

#include <utility>

#include "game/configs/ConfigJsonReader.h"
#include "game/configs/LevelGroupJson.h"
#include "game/configs/SerializableList.h"

namespace Configs {

using CoreMechanic::Map::Level;

AllContentConfig::AllContentConfig(std::vector<std::shared_ptr<Level>> allLevels,
                                   std::vector<std::shared_ptr<Rewarded>> allRewards)
    : _allLevels(std::move(allLevels)), _allRewards(std::move(allRewards)) {}

// Const, yet it sets the random-use flag on the shared levels themselves, so a level listed in two
// groups keeps the later group's flag.
std::optional<std::vector<LevelGroup>> AllContentConfig::JsonToLevelGroup(std::string_view json) const {
    if (ConfigJsonReader::IsBlank(json))
        return std::nullopt;
    SerializableList<LevelGroupJson> groups = SerializableList<LevelGroupJson>::FromText(json);
    if (groups.list.empty())
        return std::nullopt;

    std::vector<LevelGroup> result;
    for (const LevelGroupJson& group : groups.list) {
        std::vector<std::shared_ptr<Level>> levels;
        for (int32_t hash : group.hashCodes) {
            // Zero keeps its place as a null entry, while a hash matching no level adds nothing:
            // {5, 0, 9} with 9 unknown gives level 5, null.
            if (hash == 0) {
                levels.push_back(nullptr);
                continue;
            }
            for (const std::shared_ptr<Level>& level : _allLevels) {
                if (level && level->HashCode() == hash) {
                    level->SetUseInRandom(group.useInRandom);
                    levels.push_back(level);
                    break;
                }
            }
        }
        // A group of zeros alone still passes, since null entries count.
        if (!levels.empty())
            result.emplace_back(group.useInRandom, std::move(levels));
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

}  // namespace Configs
