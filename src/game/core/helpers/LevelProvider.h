#pragma once
// Which level of the main sequence comes next: ordinary levels from one source, and after a randomly
// drawn number of them (LevelsConfig::SpecialLevelIn, inclusive) one entry of the special source. An
// empty special entry is a bonus slot, which the game modes turn into a bonus-pack offer. Positions,
// generator states, the completed levels and the countdown (Stats::LevelsTillNextSpecial) live in the
// store, so the sequence carries on across runs.

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/configs/LevelsConfig.h"
#include "game/core/helpers/LevelSource.h"
#include "game/core/map/Level.h"
#include "game/services/Settings.h"

namespace CoreMechanic {

class LevelProvider {
public:
    static constexpr std::string_view CompletedLevelsKey = "CompletedLevels";
    static constexpr std::string_view SpecialLevelsCountGeneratorKey = "SpecialLevelsCountGenerator";
    static inline const LevelSource::Keys DefaultKeys{"ShuffleState", "MutatorState", "CurrentIndex"};
    static inline const LevelSource::Keys SpecialKeys{"SpecialShuffleState", "SpecialMutatorState",
                                                      "SpecialCurrentIndex"};

    // Reads the groups of config once (after its remote override); bonus slots of the special groups
    // are kept only when settings.allowBonusThemes is set. Draws the first countdown on a fresh store.
    LevelProvider(const Configs::LevelsConfig& config, const Services::Settings& settings);

    // The level to play now: the special source's current entry when the countdown is at or below 0,
    // otherwise the ordinary source's. Null at a bonus slot.
    std::shared_ptr<Map::Level> CurrentLevel() const;
    // The special source's current entry, whatever the countdown says (for the progress bar).
    std::shared_ptr<Map::Level> NextSpecialLevel() const;
    // True when the countdown has reached the special slot and that slot holds no level.
    bool IsBonusSlot() const;

    // The current level (or bonus slot) is done: records it, counts it and advances the sequence, all
    // in one store commit (joined with the caller's when called inside Stats::Atomically).
    void MoveNext();

    // Records a completed level (nothing for null; a hash already listed stays listed once).
    static void SaveLevelCompleted(const std::shared_ptr<Map::Level>& level);
    // Throws std::invalid_argument for null.
    static bool IsLevelCompleted(const std::shared_ptr<Map::Level>& level);

    // Draws the number of ordinary levels before the next special one from the stored count generator;
    // with saveState the advanced generator is stored.
    int32_t GetNextSpecialCount(bool saveState);

    const LevelSource& DefaultLevelSource() const { return *_defaultLevelSource; }
    const LevelSource& SpecialLevelSource() const { return *_specialLevelSource; }
    LevelSource& DefaultLevelSource() { return *_defaultLevelSource; }
    LevelSource& SpecialLevelSource() { return *_specialLevelSource; }

private:
    const Configs::LevelsConfig& _config;
    std::unique_ptr<LevelSource> _defaultLevelSource;
    std::unique_ptr<LevelSource> _specialLevelSource;
};

}  // namespace CoreMechanic
