/*
 * Keeps the authored groups and the remote overrides side by side and picks between them on every
 * read, so the authored lists survive a Parse. The numbers have no second copy: Parse,
 * SetSwipesTillReward and SetFraming write the same fields and the last call wins, so authored
 * values have to be set before a remote record is applied.
 */
#include "game/configs/LevelsConfig.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace Configs {

using CoreMechanic::Map::Difficulty;

const std::vector<LevelGroup>& LevelsConfig::DefaultLevels() const {
    // The test is for presence, not content: an override that holds an empty list still hides the
    // authored groups.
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
    throw std::out_of_range("difficulty");
}

void LevelsConfig::Parse(const LevelsConfigJson& json) {
    // An unset list in the record also clears an override left by an earlier Parse, which brings
    // the authored groups back.
    _defaultLevelsOverride = json.DefaultLevels;
    _specialLevelsOverride = json.SpecialLevels;
    _specialLevelIn = json.specialLevelIn;
    _easySwipesTillReward = json.easySwipesTillReward;
    _mediumSwipesTillReward = json.mediumSwipesTillReward;
    _hardSwipesTillReward = json.hardSwipesTillReward;
    _satisfySwipesTillReward = json.satisfySwipesTillReward;

    auto applyFraming = [](const char* name, float value, float& target) {
        // NaN fails this comparison as well as 0 and negatives. With _vertical at 0.45, a value of
        // 0 leaves 0.45 in place, while 0.6 replaces it.
        if (value > 0) {
            target = value;
            return;
        }
        Engine::Log::Warning(std::string("levels config: ") + name + " " + std::to_string(value) +
                             " is not a usable framing factor; keeping " + std::to_string(target));
    };
    applyFraming("vertical", json.vertical, _vertical);
    applyFraming("horizontal", json.horizontal, _horizontal);
}

void LevelsConfig::SetSwipesTillReward(int32_t easy, int32_t medium, int32_t hard, int32_t satisfy) {
    _easySwipesTillReward = easy;
    _mediumSwipesTillReward = medium;
    _hardSwipesTillReward = hard;
    _satisfySwipesTillReward = satisfy;
}

void LevelsConfig::SetFraming(float horizontal, float vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

}  // namespace Configs
