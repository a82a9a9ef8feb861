/*
 * Merges two level sources into one sequence by means of a stored countdown. While it is above 0
 * CurrentLevel reads the ordinary source, otherwise the special one; MoveNext lowers it, advances
 * the matching source and draws a new countdown after a special entry. The countdown is not cached
 * here but read from Stats at each use, so a change to it takes effect on the very next line and
 * the order of steps in MoveNext matters.
 */
#include "game/core/helpers/LevelProvider.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"
#include "game/core/map/LevelType.h"
#include "game/tools/RandomStates.h"

namespace CoreMechanic {

namespace {

// Keeps the group order and the empty entries, which the constructor then treats differently for
// the two sequences.
std::vector<std::shared_ptr<Map::Level>> Flatten(const std::vector<Configs::LevelGroup>& groups) {
    std::vector<std::shared_ptr<Map::Level>> levels;
    for (const Configs::LevelGroup& group : groups)
        levels.insert(levels.end(), group.Levels().begin(), group.Levels().end());
    return levels;
}

}  // namespace

LevelProvider::LevelProvider(const Configs::LevelsConfig& config, const Services::Settings& settings)
    : _config(config) {
    std::vector<std::shared_ptr<Map::Level>> ordinary = Flatten(config.DefaultLevels());
    // Only the special sequence gives an empty entry a meaning; in the ordinary one it would hand the
    // game mode no level to play.
    const auto slots = std::erase(ordinary, nullptr);
    if (slots > 0) {
        Engine::Log::Warning("The ordinary level groups hold " + std::to_string(slots) +
                             " empty entries; they are left out");
    }
    std::vector<std::shared_ptr<Map::Level>> special = Flatten(config.SpecialLevels());
    if (!settings.allowBonusThemes)
        std::erase(special, nullptr);

    Stats::Atomically([&] {
        _defaultLevelSource = std::make_unique<LevelSource>(std::move(ordinary), DefaultKeys);
        _specialLevelSource = std::make_unique<LevelSource>(std::move(special), SpecialKeys);
        // Here -1 stands for a countdown not drawn yet; a stored 0 must survive, since it means
        // the special entry is current.
        if (Stats::LevelsTillNextSpecial() == -1)
            Stats::SetLevelsTillNextSpecial(GetNextSpecialCount(true));
    });
}

std::shared_ptr<Map::Level> LevelProvider::CurrentLevel() const {
    return Stats::LevelsTillNextSpecial() <= 0 ? _specialLevelSource->Current()
                                               : _defaultLevelSource->Current();
}

std::shared_ptr<Map::Level> LevelProvider::NextSpecialLevel() const {
    return _specialLevelSource->Current();
}

bool LevelProvider::IsBonusSlot() const {
    // The null test alone would not do: an empty special entry can be waiting while ordinary
    // levels are still being played.
    return Stats::LevelsTillNextSpecial() <= 0 && _specialLevelSource->Current() == nullptr;
}

void LevelProvider::MoveNext() {
    Stats::Atomically([this] {
        // Must come before the countdown changes, because CurrentLevel picks its source by it.
        SaveLevelCompleted(CurrentLevel());
        Stats::SetLevelsTillNextSpecial(Stats::LevelsTillNextSpecial() - 1);
        Stats::SetLevelsPlayed(Stats::LevelsPlayed() + 1);
        // From a countdown of 2, two calls bring it to 1 and 0 and advance the ordinary source
        // each time; the third brings it to -1 and goes on to the special branch.
        if (Stats::LevelsTillNextSpecial() >= 0) {
            // Also on the step where the countdown reaches 0: the following level is the special one.
            _defaultLevelSource->MoveNext();
            return;
        }
        // The countdown is below 0 here, so CurrentLevel still yields the special entry just
        // finished; after a draw above 0 it would answer with an ordinary level.
        if (const std::shared_ptr<Map::Level> special = CurrentLevel()) {
            if (special->LevelType() == Map::LevelType::BossPaint) {
                Stats::SetPaintBossesCompleted(Stats::PaintBossesCompleted() + 1);
                Stats::SetBossesCompleted(Stats::BossesCompleted() + 1);
            } else if (special->LevelType() == Map::LevelType::BossMergeTarget) {
                Stats::SetMergeBossesCompleted(Stats::MergeBossesCompleted() + 1);
                Stats::SetBossesCompleted(Stats::BossesCompleted() + 1);
            }
        }
        Stats::SetLevelsTillNextSpecial(GetNextSpecialCount(true));
        Stats::SetSpecialLevelsPlayed(Stats::SpecialLevelsPlayed() + 1);
        _specialLevelSource->MoveNext();
    });
}

void LevelProvider::SaveLevelCompleted(const std::shared_ptr<Map::Level>& level) {
    if (level == nullptr)
        return;
    StoredValues::AddToHashList(Stats::Store(), CompletedLevelsKey, level->HashCode());
}

bool LevelProvider::IsLevelCompleted(const std::shared_ptr<Map::Level>& level) {
    if (level == nullptr)
        throw std::invalid_argument("IsLevelCompleted needs a level");
    const std::vector<int32_t> completed = StoredValues::ReadHashList(Stats::Store(), CompletedLevelsKey);
    return std::find(completed.begin(), completed.end(), level->HashCode()) != completed.end();
}

int32_t LevelProvider::GetNextSpecialCount(bool saveState) {
    Engine::RandomState state = StoredValues::ReadRandomState(Stats::Store(), SpecialLevelsCountGeneratorKey);
    const Engine::Vector2Int range = _config.SpecialLevelIn();
    int32_t count = 0;
    {
        // The scope has to end before the state is written back, so that the stored generator is
        // the advanced one.
        Tools::RandomStateScope scope(state);
        // Range leaves out its upper bound, so a y of 5 becomes 6 to keep 5 possible; the largest
        // int32 stays as it is because adding 1 would overflow.
        const int32_t maxExclusive = range.y < std::numeric_limits<int32_t>::max() ? range.y + 1 : range.y;
        count = Engine::Random::Global().Range(range.x, maxExclusive);
    }
    if (saveState)
        StoredValues::WriteRandomState(Stats::Store(), SpecialLevelsCountGeneratorKey, state);
    return count;
}

}  // namespace CoreMechanic
