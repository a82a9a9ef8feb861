#include "game/core/helpers/LevelSource.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"
#include "game/tools/ListExtensions.h"
#include "game/tools/RandomStates.h"

namespace CoreMechanic {

LevelSource::LevelSource(std::vector<std::shared_ptr<Map::Level>> defaultLevels, Keys keys)
    : ProviderBase(std::move(defaultLevels), std::move(keys)) {
    Reload();
}

void LevelSource::Reload() {
    Stats::Atomically([this] {
        _levels = Init(true);
        ResetEnumerator();
        // The stored index counts the entries of this pass already played (MoveNext counts before it
        // advances), so that many are passed over; one fewer would play a completed level again.
        Skip(CurrentIndex());
    });
}

std::vector<std::shared_ptr<Map::Level>> LevelSource::Init(bool checkCompleted) {
    if (!checkCompleted)
        return DefaultSequence;

    const std::vector<int32_t> completedList =
        StoredValues::ReadHashList(Stats::Store(), LevelProvider::CompletedLevelsKey);
    const std::unordered_set<int32_t> completed(completedList.begin(), completedList.end());
    const int32_t usedSlots = Stats::RewardedPlayed();

    std::vector<std::shared_ptr<Map::Level>> pending;
    std::vector<std::shared_ptr<Map::Level>> done;
    int32_t slots = 0;
    for (const std::shared_ptr<Map::Level>& level : DefaultSequence) {
        if (level == nullptr) {
            (slots++ < usedSlots ? done : pending).push_back(level);
        } else if (completed.contains(level->HashCode())) {
            done.push_back(level);
        } else {
            pending.push_back(level);
        }
    }
    // An unused bonus slot keeps the first pass going as much as a pending level does: the special
    // sequence ends in slots, and a start with only those left (a pack under way among them) goes on
    // with them rather than replaying levels already beaten.
    if (!pending.empty()) {
        SetCurrentIndex(0);
        return pending;
    }
    // The replay pass under way is the one drawn from the stored states: rebuilt here it is the very
    // list the stored index counts in, so a run stopped within a pass (even within a level) carries on
    // with the level it was on. Every entry of the sequence is in it, as in a pass begun by MoveNext.
    std::vector<std::shared_ptr<Map::Level>> replay = DefaultSequence;
    ModifyLevels(replay, false);
    return replay;
}

void LevelSource::BeginReplayPass() {
    // The stored states move on past the pass that ended, and the new pass is drawn from them without
    // advancing them again: a start-up draws the same list from the same states.
    std::vector<std::shared_ptr<Map::Level>> ended = DefaultSequence;
    ModifyLevels(ended, true);
    _levels = DefaultSequence;
    ModifyLevels(_levels, false);
    ResetEnumerator();
    SetCurrentIndex(0);
}

void LevelSource::ModifyLevels(std::vector<std::shared_ptr<Map::Level>>& levels, bool save) {
    _shuffleState = ShuffleState();
    std::erase_if(levels, [](const std::shared_ptr<Map::Level>& level) {
        return level != nullptr && !level->UseInRandom();
    });
    {
        Tools::RandomStateScope scope(_shuffleState);
        Tools::ListExtensions::Shuffle(levels);
    }

    _mutatorState = MutatorState();
    {
        Tools::RandomStateScope scope(_mutatorState);
        Tools::ListExtensions::Modify(levels, [](const std::shared_ptr<Map::Level>& level) {
            return level == nullptr ? level : level->Mutate();
        });
    }

    if (save) {
        SetShuffleState(_shuffleState);
        SetMutatorState(_mutatorState);
    }
}

bool LevelSource::MoveNext() {
    bool next = true;
    Stats::Atomically([&] {
        SetCurrentIndex(CurrentIndex() + 1);
        if (AdvanceEnumerator())
            return;
        next = false;
        BeginReplayPass();
    });
    return next;
}

void LevelSource::Skip(int32_t value) {
    for (int32_t i = 0; i < value; ++i) {
        if (AdvanceEnumerator())
            continue;
        // Play starts over at the first entry of a new pass, and the stored index says so; left larger
        // than the list it would send every later start back here.
        BeginReplayPass();
        return;
    }
}

}  // namespace CoreMechanic
