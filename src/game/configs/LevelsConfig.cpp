/*
 * Chooses between the authored level groups and remote ones, and merges a remote record into the
 * settings number by number. Remote groups are stored beside the authored lists, which stay
 * intact, while accepted numbers overwrite the authored ones in place. The authored setters
 * therefore have to run before Parse, or they would undo the remote numbers.
 */
#include "game/configs/LevelsConfig.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "game/configs/LevelsConfigRanges.h"

namespace Configs {

using CoreMechanic::Map::Difficulty;

const std::vector<LevelGroup>& LevelsConfig::DefaultLevels() const {
    // The test is on the optional, not on the list's size, so an override that holds an empty list
    // still wins over the authored groups.
    return _defaultLevelsOverride ? *_defaultLevelsOverride : _defaultLevels;
}

const std::vector<LevelGroup>& LevelsConfig::SpecialLevels() const {
    return _specialLevelsOverride ? *_specialLevelsOverride : _specialLevels;
}

std::vector<LevelGroup> LevelsConfig::AllLevels() const {
    std::vector<LevelGroup> all = DefaultLevels();
    const std::vector<LevelGroup>& special = SpecialLevels();
    all.insert(all.end(), special.begin(), special.end());
    return all;
}

int32_t LevelsConfig::GetRewardedSwipesCount(Difficulty difficulty) const {
    switch (difficulty) {
        case Difficulty::Easy:
            return _easySwipesTillReward;
        case Difficulty::Medium:
            return _mediumSwipesTillReward;
        case Difficulty::Hard:
            return _hardSwipesTillReward;
        case Difficulty::Satisfy:
            return _satisfySwipesTillReward;
    }
    // Reached only by a value cast from outside the enumeration, since each of the four cases
    // returns.
    throw std::out_of_range("difficulty");
}

void LevelsConfig::Parse(const LevelsConfigJson& json) {
    namespace Ranges = LevelsConfigRanges;
    // Assigned even when the record has no groups, so a later Parse without them drops an earlier
    // override and the authored list shows through again.
    _defaultLevelsOverride = json.DefaultLevels;
    _specialLevelsOverride = json.SpecialLevels;

    // A value outside its range (a member the text leaves out arrives as 0) keeps the current one.
    auto apply = [](const char* name, const auto& value, auto& target, const std::string& problem,
                    const std::string& kept) {
        if (problem.empty()) {
            target = value;
            return;
        }
        Engine::Log::Warning(std::string("levels config: member '") + name + "': " + problem + "; keeping " +
                             kept);
    };
    auto vector = [](Engine::Vector2Int v) {
        return "{" + std::to_string(v.x) + ", " + std::to_string(v.y) + "}";
    };
    // The pair is accepted or refused as a whole: {3, 5} is copied, while {0, 5} fails on x and
    // leaves both current ends in place.
    apply("specialLevelIn", json.specialLevelIn, _specialLevelIn,
          Ranges::CheckSpecialLevelIn(json.specialLevelIn), vector(_specialLevelIn));
    // Each incoming number is paired with the address of its field, so one loop can check and
    // write all four.
    const std::pair<const char*, std::pair<int32_t, int32_t*>> swipes[] = {
        {"easySwipesTillReward", {json.easySwipesTillReward, &_easySwipesTillReward}},
        {"mediumSwipesTillReward", {json.mediumSwipesTillReward, &_mediumSwipesTillReward}},
        {"hardSwipesTillReward", {json.hardSwipesTillReward, &_hardSwipesTillReward}},
        {"satisfySwipesTillReward", {json.satisfySwipesTillReward, &_satisfySwipesTillReward}},
    };
    // Members are judged independently: with easy 0 and medium 12, easy keeps its current value
    // and medium becomes 12.
    for (const auto& [name, value] : swipes)
        apply(name, value.first, *value.second, Ranges::CheckSwipesTillReward(value.first),
              std::to_string(*value.second));
    // CheckFraming refuses 0, which the camera distance would divide by, and also NaN, because its
    // comparisons are negated.
    apply("vertical", json.vertical, _vertical, Ranges::CheckFraming(json.vertical),
          std::to_string(_vertical));
    apply("horizontal", json.horizontal, _horizontal, Ranges::CheckFraming(json.horizontal),
          std::to_string(_horizontal));
}

void LevelsConfig::SetSwipesTillReward(int32_t easy, int32_t medium, int32_t hard, int32_t satisfy) {
    _easySwipesTillReward = easy;
    _mediumSwipesTillReward = medium;
    _hardSwipesTillReward = hard;
    _satisfySwipesTillReward = satisfy;
}

// Horizontal comes first; both parameters are floats, so swapped arguments would compile
// unnoticed.
void LevelsConfig::SetFraming(float horizontal, float vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

}  // namespace Configs
