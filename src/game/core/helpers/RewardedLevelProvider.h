#pragma once
// Which bonus pack comes next and which of its levels: the packs of the bonus-pack configuration once
// in configured order, then endlessly in shuffled order, each replayed pack a copy whose levels are
// mutated and whose theme is drawn among the themes that can show its values. Inside the current pack
// a LevelSource walks its levels. Whether a pack is being played, how far into it the player is and
// which packs are completed live in the store, so an interrupted pack resumes at the next start.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/configs/Rewarded.h"
#include "game/configs/RewardedConfig.h"
#include "game/core/helpers/LevelSource.h"
#include "game/core/helpers/ProviderBase.h"
#include "game/core/map/Level.h"
#include "game/themes/ThemesConfig.h"

namespace CoreMechanic {

class RewardedLevelProvider : public ProviderBase<Configs::Rewarded> {
public:
    static constexpr std::string_view IsActiveKey = "RewardedIsActive";
    static constexpr std::string_view CompletedLevelsKey = "CompletedRewards";
    static constexpr std::string_view RewardedShuffleStateKey = "RewardedShuffleState";
    static constexpr std::string_view RewardedMutatorStateKey = "RewardedMutatorState";
    static constexpr std::string_view CurrentLevelIndexKey = "RewardedCurrentLevelIndex";
    static constexpr std::string_view CurrentIndexKey = "RewardedCurrentIndex";
    static constexpr std::string_view LevelIndexKey = "Rewarded_LevelIndex";
    // Hash code of the pack the provider is on, so that a replay list rebuilt at start-up (a fresh
    // order) still continues with the pack that was current.
    static constexpr std::string_view CurrentPackKey = "RewardedCurrentPack";
    // The shuffle and mutator states the current replay pass of the packs was drawn from (the shared
    // states move on as the packs' level sources draw), so a start within the pass draws the very
    // same list: the same order, pack themes and mutated levels as the running game.
    static constexpr std::string_view PassShuffleStateKey = "RewardedPassShuffleState";
    static constexpr std::string_view PassMutatorStateKey = "RewardedPassMutatorState";

    // Reads config's packs once (after its remote override) and moves to the stored pack and level,
    // in one store commit.
    RewardedLevelProvider(const Configs::RewardedConfig& config, const Themes::ThemesConfig& themesConfig);

    // Current() (inherited) is the current pack; null when there is no pack at all.
    // The level to play now; null when the current pack has no level that may be played.
    std::shared_ptr<Map::Level> CurrentLevel() const;
    // False when the current pack hands out no level (no pack, or a replayed pack none of whose levels
    // may be replayed): the offer is to be skipped with PassOver().
    bool HasPlayableLevel() const { return CurrentLevel() != nullptr; }

    // A pack is being played ("RewardedIsActive").
    static bool IsActive();
    static void SetIsActive(bool active);
    // Levels completed in the current pack ("RewardedCurrentLevelIndex"), for the progress display.
    static int32_t CurrentLevelIndex();
    static void SetCurrentLevelIndex(int32_t value);
    int32_t Completed() const { return CurrentLevelIndex(); }

    // The current pack level is done: true while the pack has more levels; false when the pack has
    // ended and the provider has moved on to the next pack. One store commit.
    bool MoveNext() override;
    // The player declines the current pack: its remaining levels are recorded and counted as passed
    // over and the pack counts as played. One store commit.
    void SkipRewarded();
    // The current pack hands out no level: logs it and moves on to the next pack, counting the bonus
    // slot as used but no level as played. One store commit.
    void PassOver();

    bool IsCompleted(const std::shared_ptr<Configs::Rewarded>& pack) const;
    void SaveCompleted(const std::shared_ptr<Configs::Rewarded>& pack);

    std::vector<std::shared_ptr<Configs::Rewarded>> Init(bool checkCompleted) override;
    // Shuffles and mutates the packs from the stored states; with save the advanced states are stored.
    void ModifyLevels(std::vector<std::shared_ptr<Configs::Rewarded>>& rewards, bool save);
    // The first pack of the working list, and a level source over its levels.
    void ResetEnumerator() override;
    // A new level source over the current pack's levels (the same object, rebuilt in place, so a
    // reference to LevelSource() stays valid); stores which pack is current.
    void ResetLevelsEnumerator();
    const std::vector<std::shared_ptr<Configs::Rewarded>>& Items() const override { return _rewards; }

    // The levels of the current pack.
    CoreMechanic::LevelSource& LevelSource() { return *_levelSource; }
    const CoreMechanic::LevelSource& LevelSource() const { return *_levelSource; }

private:
    void EndPack();
    // A pass over the packs is over (or the stored position is past the list): the next, shuffled
    // and mutated, from the stored states, which are kept as the pass's own and then move on.
    void BeginReplayPass();
    void ReturnToStoredPack(int32_t position);
    // Shuffles and mutates the packs from the given states, leaving them in _shuffleState and
    // _mutatorState advanced.
    void ModifyLevelsFrom(std::vector<std::shared_ptr<Configs::Rewarded>>& rewards,
                          const Engine::RandomState& shuffle, const Engine::RandomState& mutator);
    void Shuffle(std::vector<std::shared_ptr<Configs::Rewarded>>& rewards);
    void Mutate(std::vector<std::shared_ptr<Configs::Rewarded>>& rewards);

    std::vector<std::shared_ptr<Configs::Rewarded>> _rewards;
    const Themes::ThemesConfig& _themesConfig;
    Engine::RandomState _shuffleState;
    Engine::RandomState _mutatorState;
    std::unique_ptr<CoreMechanic::LevelSource> _levelSource;
};

// The name the game flow uses for it.
using RewardedProvider = RewardedLevelProvider;

}  // namespace CoreMechanic
