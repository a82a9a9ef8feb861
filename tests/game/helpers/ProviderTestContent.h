/*
 * Builds in-memory levels, packs and themes, and turns level lists back into numbers that tests
 * can compare. MakeLevels calls MakeLevel for each hash code, and its result goes into MakePack
 * together with a theme from MakeTheme. Hash code 0 stands for a null level in both directions, so
 * MakeLevels followed by Hashes gives back the list it started from. ReferenceShuffle and
 * DefaultState let a test work out an expected order without asking the provider under test.
 */
#pragma once
// Small content for provider tests: one-stage levels told apart by hash code, packs of them, and
// helpers that read a provider's sequence back as hash codes.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/configs/LevelGroup.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/Rewarded.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/EntityDescription.h"
#include "game/core/map/Level.h"
#include "game/core/map/LevelGrid.h"
#include "game/themes/Theme.h"

namespace ProviderTestContent {

using LevelPtr = std::shared_ptr<CoreMechanic::Map::Level>;
using PackPtr = std::shared_ptr<Configs::Rewarded>;

// A 3 x 2 stage with two blocks of value maxValue - 1; its value range is minValue (default
// maxValue - 1) to maxValue.
inline LevelPtr MakeLevel(int32_t hashCode, bool useInRandom = true,
                          CoreMechanic::Map::LevelType type = CoreMechanic::Map::LevelType::Default,
                          int32_t maxValue = 3, int32_t minValue = -1) {
    using CoreMechanic::Map::EntityDescription;
    CoreMechanic::Map::LevelGrid stage(
        {3, 2}, {EntityDescription{CoreMechanic::Entities::EntityTypes::Block, {0, 0}, maxValue - 1},
                 EntityDescription{CoreMechanic::Entities::EntityTypes::Block, {2, 1}, maxValue - 1}});
    // -1 means "not given". With the defaults the blocks hold 2 in a range of 2 to 3; with
    // maxValue 9 and minValue 1 they hold 8 in a range of 1 to 9.
    stage.SetMinValue(minValue == -1 ? maxValue - 1 : minValue);
    stage.SetMaxValue(maxValue);
    auto level =
        std::make_shared<CoreMechanic::Map::Level>(std::vector<CoreMechanic::Map::LevelGrid>{stage},
                                                   CoreMechanic::Map::Difficulty::Easy, hashCode, type);
    level->SetName("Level" + std::to_string(hashCode));
    level->SetUseInRandom(useInRandom);
    return level;
}

inline std::vector<LevelPtr> MakeLevels(std::vector<int32_t> hashes) {
    std::vector<LevelPtr> levels;
    for (int32_t hash : hashes)
        levels.push_back(hash == 0 ? nullptr : MakeLevel(hash));
    return levels;
}

inline std::shared_ptr<Themes::Theme> MakeTheme(const std::string& name, int32_t maxValueOverride = -1) {
    auto theme = std::make_shared<Themes::Theme>();
    theme->name = name;
    theme->maxValueOverride = maxValueOverride;
    return theme;
}

inline PackPtr MakePack(int32_t hashCode, std::vector<LevelPtr> levels, std::shared_ptr<Themes::Theme> theme,
                        bool allowMaxValueOverride = false) {
    auto pack = std::make_shared<Configs::Rewarded>(std::move(theme), std::move(levels), hashCode,
                                                    allowMaxValueOverride);
    // The name carries the hash code, so a test can look for "Pack10" in a warning about pack 10.
    pack->SetName("Pack" + std::to_string(hashCode));
    return pack;
}

// A real level must not use hash code 0, or it would read the same as a null one.
inline int32_t HashOf(const LevelPtr& level) {
    return level == nullptr ? 0 : level->HashCode();
}

inline std::vector<int32_t> Hashes(const std::vector<LevelPtr>& levels) {
    std::vector<int32_t> hashes;
    for (const LevelPtr& level : levels)
        hashes.push_back(HashOf(level));
    return hashes;
}

// The reference shuffle: for each index i, swap with a draw from [i, count).
template <typename T>
std::pair<std::vector<T>, Engine::RandomState> ReferenceShuffle(std::vector<T> list,
                                                                Engine::RandomState state) {
    // The generator is local and the list is a copy, so the global generator and the caller's list
    // stay as they were.
    Engine::Random random(state);
    const int32_t count = static_cast<int32_t>(list.size());
    // The last index draws too, although its range holds one value: three entries take draws from
    // [0,3), [1,3) and [2,3). Leaving that call out would change the returned state.
    for (int32_t i = 0; i < count; ++i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(random.Range(i, count))]);
    return {list, random.State()};
}

inline Engine::RandomState DefaultState() {
    return *Engine::RandomState::FromJson(CoreMechanic::Stats::DefaultRandomState);
}

}  // namespace ProviderTestContent
