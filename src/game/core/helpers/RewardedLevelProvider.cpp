#include "game/core/helpers/RewardedLevelProvider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"
#include "game/tools/ListExtensions.h"
#include "game/tools/RandomStates.h"

namespace CoreMechanic {

namespace {

using Pack = std::shared_ptr<Configs::Rewarded>;

const LevelSource::Keys& PackLevelKeys() {
    static const LevelSource::Keys keys{std::string(RewardedLevelProvider::RewardedShuffleStateKey),
                                        std::string(RewardedLevelProvider::RewardedMutatorStateKey),
                                        std::string(RewardedLevelProvider::LevelIndexKey)};
    return keys;
}

}  // namespace

RewardedLevelProvider::RewardedLevelProvider(const Configs::RewardedConfig& config,
                                             const Themes::ThemesConfig& themesConfig)
    : ProviderBase(config.Rewards(),
                   Keys{std::string(RewardedShuffleStateKey), std::string(RewardedMutatorStateKey),
                        std::string(CurrentIndexKey)}),
      _themesConfig(themesConfig) {
    Stats::Atomically([this] {
        _rewards = Init(true);
        ProviderBase::ResetEnumerator();
        // The stored index counts the packs of this pass already finished, so the current pack is
        // that many places on; one fewer would offer a finished pack again. The pack's level source
        // is built once, for the pack the provider ends up on.
        const int32_t finished = CurrentIndex();
        int32_t position = 0;
        for (; position < finished; ++position) {
            if (AdvanceEnumerator())
                continue;
            BeginReplayPass();
            position = 0;
            break;
        }
        ReturnToStoredPack(position);
        ResetLevelsEnumerator();
    });
}

// A replay list rebuilt at start-up is a fresh order, drawn from a shuffle state that the packs' level
// sources have advanced since the pass began: the pack at the stored position is then most likely
// another one, which would inherit the interrupted pack's level position. The pack that was current
// trades places with it instead, so it continues and the pass keeps its length.
void RewardedLevelProvider::ReturnToStoredPack(int32_t position) {
    Engine::IKeyValueStore& store = Stats::Store();
    const size_t at = static_cast<size_t>(position);
    if (!store.HasKey(CurrentPackKey) || at >= _rewards.size())
        return;
    const int32_t hash = StoredValues::ReadInt32(store, CurrentPackKey, 0);
    for (size_t j = 0; j < _rewards.size(); ++j) {
        if (_rewards[j] != nullptr && _rewards[j]->HashCode() == hash) {
            std::swap(_rewards[at], _rewards[j]);
            return;
        }
    }
}

std::shared_ptr<Map::Level> RewardedLevelProvider::CurrentLevel() const {
    return _levelSource->Current();
}

bool RewardedLevelProvider::IsActive() {
    return Stats::Store().GetInt(IsActiveKey, 0) == 1;
}

void RewardedLevelProvider::SetIsActive(bool active) {
    Stats::Store().SetInt(IsActiveKey, active ? 1 : 0);
}

int32_t RewardedLevelProvider::CurrentLevelIndex() {
    return StoredValues::ReadIndex(Stats::Store(), CurrentLevelIndexKey);
}

void RewardedLevelProvider::SetCurrentLevelIndex(int32_t value) {
    Stats::Store().SetInt(CurrentLevelIndexKey, value);
}

bool RewardedLevelProvider::MoveNext() {
    if (!HasPlayableLevel()) {
        PassOver();
        return false;
    }
    bool more = false;
    Stats::Atomically([&] {
        LevelProvider::SaveLevelCompleted(_levelSource->Current());
        SetCurrentLevelIndex(CurrentLevelIndex() + 1);
        Stats::SetRewardedLevelsPlayed(Stats::RewardedLevelsPlayed() + 1);
        if (_levelSource->MoveNext()) {
            more = true;
            return;
        }
        EndPack();
    });
    return more;
}

void RewardedLevelProvider::SkipRewarded() {
    if (!HasPlayableLevel()) {
        PassOver();
        return;
    }
    // Each MoveNext records and counts one level; the pack's level source wraps after its last level,
    // so this ends after at most one pass over the pack.
    Stats::Atomically([this] {
        while (MoveNext()) {
        }
        SetCurrentLevelIndex(0);
    });
}

void RewardedLevelProvider::PassOver() {
    const Pack pack = Current();
    Engine::Log::Warning(pack == nullptr
                             ? std::string("No bonus pack is configured; the bonus slot is passed over")
                             : "Bonus pack " + pack->Name() +
                                   " has no level that may be played; its offer is skipped");
    Stats::Atomically([this] {
        _levelSource->SetCurrentIndex(0);
        EndPack();
    });
}

void RewardedLevelProvider::EndPack() {
    Stats::SetRewardedPlayed(Stats::RewardedPlayed() + 1);
    SetCurrentLevelIndex(0);
    SetCurrentIndex(CurrentIndex() + 1);
    SaveCompleted(Current());
    if (AdvanceEnumerator()) {
        ResetLevelsEnumerator();
        return;
    }
    // A pass over the packs is over: replay them all, shuffled and mutated.
    BeginReplayPass();
}

void RewardedLevelProvider::BeginReplayPass() {
    SetCurrentIndex(0);
    Engine::IKeyValueStore& store = Stats::Store();
    StoredValues::WriteRandomState(store, PassShuffleStateKey, ShuffleState());
    StoredValues::WriteRandomState(store, PassMutatorStateKey, MutatorState());
    _rewards = Init(false);
    ModifyLevels(_rewards, true);
    ResetEnumerator();
}

bool RewardedLevelProvider::IsCompleted(const Pack& pack) const {
    if (pack == nullptr)
        return false;
    const std::vector<int32_t> completed = StoredValues::ReadHashList(Stats::Store(), CompletedLevelsKey);
    return std::find(completed.begin(), completed.end(), pack->HashCode()) != completed.end();
}

void RewardedLevelProvider::SaveCompleted(const Pack& pack) {
    if (pack != nullptr)
        StoredValues::AddToHashList(Stats::Store(), CompletedLevelsKey, pack->HashCode());
}

std::vector<Pack> RewardedLevelProvider::Init(bool checkCompleted) {
    if (!checkCompleted)
        return DefaultSequence;
    std::vector<Pack> pending;
    std::vector<Pack> done;
    for (const Pack& pack : DefaultSequence)
        (IsCompleted(pack) ? done : pending).push_back(pack);
    if (!pending.empty()) {
        SetCurrentIndex(0);
        return pending;
    }
    // The replay pass under way, drawn from the states it was first drawn from. A store written
    // before those were kept draws a fresh order (ReturnToStoredPack then keeps the current pack).
    Engine::IKeyValueStore& store = Stats::Store();
    if (store.HasKey(PassShuffleStateKey) && store.HasKey(PassMutatorStateKey))
        ModifyLevelsFrom(done, StoredValues::ReadRandomState(store, PassShuffleStateKey),
                         StoredValues::ReadRandomState(store, PassMutatorStateKey));
    else
        ModifyLevels(done, false);
    return done;
}

void RewardedLevelProvider::ModifyLevels(std::vector<Pack>& rewards, bool save) {
    ModifyLevelsFrom(rewards, ShuffleState(), MutatorState());
    if (save) {
        SetShuffleState(_shuffleState);
        SetMutatorState(_mutatorState);
    }
}

void RewardedLevelProvider::ModifyLevelsFrom(std::vector<Pack>& rewards, const Engine::RandomState& shuffle,
                                             const Engine::RandomState& mutator) {
    _shuffleState = shuffle;
    Shuffle(rewards);
    _mutatorState = mutator;
    Mutate(rewards);
}

void RewardedLevelProvider::Shuffle(std::vector<Pack>& rewards) {
    Tools::RandomStateScope scope(_shuffleState);
    Tools::ListExtensions::Shuffle(rewards);
}

void RewardedLevelProvider::Mutate(std::vector<Pack>& rewards) {
    std::vector<std::shared_ptr<Themes::Theme>> usedThemes;
    for (const Pack& pack : DefaultSequence) {
        if (pack != nullptr && pack->Theme() != nullptr &&
            std::find(usedThemes.begin(), usedThemes.end(), pack->Theme()) == usedThemes.end())
            usedThemes.push_back(pack->Theme());
    }

    // The inner scopes come in pairs per pack; with the saved-state queue restoring its oldest entry
    // first, closing the outer scope hands back the state loaded above, unadvanced. The draws of all
    // packs form one stream through _mutatorState.
    Tools::RandomStateScope outer(_mutatorState);
    Tools::ListExtensions::Modify(rewards, [&](const Pack& pack) -> Pack {
        if (pack == nullptr)
            return pack;
        std::vector<std::shared_ptr<Map::Level>> levels = pack->Levels();
        {
            Tools::RandomStateScope inner(_mutatorState);
            Tools::ListExtensions::Modify(levels, [](const std::shared_ptr<Map::Level>& level) {
                return level == nullptr ? level : level->Mutate();
            });
        }

        int32_t maxValue = std::numeric_limits<int32_t>::min();
        for (const std::shared_ptr<Map::Level>& level : levels) {
            if (level == nullptr)
                continue;
            for (const Map::LevelGrid& stage : level->Grids())
                maxValue = std::max(maxValue, stage.MaxValue());
        }
        std::vector<std::shared_ptr<Themes::Theme>> candidates;
        for (const std::shared_ptr<Themes::Theme>& theme : usedThemes) {
            const bool noCap = theme->maxValueOverride == -1;
            if (noCap || (pack->AllowMaxValueOverride() && theme->maxValueOverride >= maxValue))
                candidates.push_back(theme);
        }
        std::shared_ptr<Themes::Theme> picked;
        {
            Tools::RandomStateScope inner(_mutatorState);
            if (!candidates.empty()) {
                const int32_t count = static_cast<int32_t>(candidates.size());
                picked = candidates[static_cast<size_t>(Engine::Random::Global().Range(0, count))];
            }
        }

        auto copy = std::make_shared<Configs::Rewarded>(
            picked != nullptr ? picked : _themesConfig.defaultTheme, std::move(levels), pack->HashCode(),
            pack->AllowMaxValueOverride());
        copy->SetName(pack->Name());
        copy->SetUseInRandom(pack->UseInRandom());
        return copy;
    });
}

void RewardedLevelProvider::ResetEnumerator() {
    ProviderBase::ResetEnumerator();
    ResetLevelsEnumerator();
}

void RewardedLevelProvider::ResetLevelsEnumerator() {
    const Pack pack = Current();
    std::vector<std::shared_ptr<Map::Level>> levels =
        pack != nullptr ? pack->Levels() : std::vector<std::shared_ptr<Map::Level>>{};
    if (pack != nullptr)
        Stats::Store().SetInt(CurrentPackKey, pack->HashCode());
    else
        Stats::Store().DeleteKey(CurrentPackKey);
    CoreMechanic::LevelSource source(std::move(levels), PackLevelKeys());
    if (_levelSource == nullptr)
        _levelSource = std::make_unique<CoreMechanic::LevelSource>(std::move(source));
    else
        *_levelSource = std::move(source);
}

}  // namespace CoreMechanic
