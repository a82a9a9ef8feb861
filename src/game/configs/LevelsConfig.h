#pragma once
// Which levels the game plays and how: the ordinary and special level groups (or the remote groups
// that replace them), how many ordinary levels come between two special ones, the swipe allowances
// before the skip offer, the camera framing factors, and the platform template.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2Int.h"

#include "game/configs/LevelGroup.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/core/map/Difficulty.h"

namespace CoreMechanic::Map {
class LevelObject;
}  // namespace CoreMechanic::Map

namespace Configs {

class LevelsConfig {
public:
    // The remote groups when present, otherwise the authored ones.
    const std::vector<LevelGroup>& DefaultLevels() const;
    const std::vector<LevelGroup>& SpecialLevels() const;
    // DefaultLevels followed by SpecialLevels, as a new list.
    std::vector<LevelGroup> AllLevels() const;

    Engine::Vector2Int SpecialLevelIn() const { return _specialLevelIn; }
    int32_t EasySwipesTillReward() const { return _easySwipesTillReward; }
    int32_t MediumSwipesTillReward() const { return _mediumSwipesTillReward; }
    int32_t HardSwipesTillReward() const { return _hardSwipesTillReward; }
    int32_t SatisfySwipesTillReward() const { return _satisfySwipesTillReward; }
    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }
    // Name of the registered template the platform is instantiated from.
    const std::string& PlatformTemplate() const { return _platformTemplate; }
    // The platform instance, set once the composition root has instantiated the template; the scene
    // owns it, so this is a plain reference (null before).
    CoreMechanic::Map::LevelObject* LevelObject() const { return _levelObject; }
    void SetLevelObject(CoreMechanic::Map::LevelObject* levelObject) { _levelObject = levelObject; }

    // Swipes before the skip offer on a stage of this difficulty; std::out_of_range("difficulty") for a
    // value outside the four.
    int32_t GetRewardedSwipesCount(CoreMechanic::Map::Difficulty difficulty) const;

    // Applies a remote record: its groups replace the authored ones where present, and every number
    // within its range (LevelsConfigRanges) is copied; one outside (a missing one arrives as 0) keeps
    // the current value, with a warning naming the member.
    void Parse(const LevelsConfigJson& json);

    // The authored values.
    void SetDefaultLevels(std::vector<LevelGroup> groups) { _defaultLevels = std::move(groups); }
    void SetSpecialLevels(std::vector<LevelGroup> groups) { _specialLevels = std::move(groups); }
    void SetSpecialLevelIn(Engine::Vector2Int range) { _specialLevelIn = range; }
    void SetSwipesTillReward(int32_t easy, int32_t medium, int32_t hard, int32_t satisfy);
    void SetFraming(float horizontal, float vertical);
    void SetPlatformTemplate(std::string name) { _platformTemplate = std::move(name); }

private:
    std::vector<LevelGroup> _defaultLevels;
    std::vector<LevelGroup> _specialLevels;
    Engine::Vector2Int _specialLevelIn;
    std::string _platformTemplate;
    int32_t _easySwipesTillReward = 0;
    int32_t _mediumSwipesTillReward = 0;
    int32_t _hardSwipesTillReward = 0;
    int32_t _satisfySwipesTillReward = 0;
    float _horizontal = 0.7f;
    float _vertical = 0.45f;
    std::optional<std::vector<LevelGroup>> _defaultLevelsOverride;
    std::optional<std::vector<LevelGroup>> _specialLevelsOverride;
    CoreMechanic::Map::LevelObject* _levelObject = nullptr;
};

}  // namespace Configs
