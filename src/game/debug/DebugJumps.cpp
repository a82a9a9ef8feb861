/*
 * Moves a running game to a chosen level, special entry, boss, game mode or theme by rewriting the
 * stored progress and letting the level sources rebuild from it. The jump methods check the
 * request and describe the writes it needs; Schedule hands them to the game loop, which runs Apply
 * once the turn is interrupted. Apply stores the writes in one atomic step, reloads the sequences
 * and clears the old board. Theme changes skip this path and take effect at once. Results go out
 * through Report, and the listing methods read the same sources and store for display.
 */
#include "game/debug/DebugJumps.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"

#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"
#include "game/core/map/LevelTypeExtensions.h"

namespace DebugTools {

namespace {

using CoreMechanic::LevelProvider;
using CoreMechanic::RewardedLevelProvider;
using CoreMechanic::Stats;
using CoreMechanic::StoredValues;
using CoreMechanic::GameModes::GameModeType;
using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelType;

// A null entry in the special sequence stands for a bonus slot, so null is an ordinary value here.
std::string NameOf(const std::shared_ptr<Level>& level) {
    return level ? level->Name() : "bonus slot";
}

std::string KindName(LevelType kind) {
    switch (kind) {
        case LevelType::BossMergeTarget:
            return "merge-target boss";
        case LevelType::BossPaint:
            return "paint boss";
        case LevelType::BossSticky:
            return "sticky boss";
        default:
            return std::string(CoreMechanic::Map::LevelTypeExtensions::ToString(kind));
    }
}

// Tells a missing key from a stored 0, so a jump that writes 0 for the first time still shows up
// as a change.
std::string Stored(Engine::IKeyValueStore& store, std::string_view key) {
    if (!store.HasKey(key))
        return "absent";
    return std::to_string(store.GetInt(key, 0));
}

std::string ListSize(Engine::IKeyValueStore& store, std::string_view key) {
    return std::to_string(StoredValues::ReadHashList(store, key).size());
}

// Turns a null collaborator into an exception that names it, so a wiring mistake shows at
// construction and not in the middle of a jump.
template <typename T>
T& Required(T* value, const char* name) {
    if (value == nullptr)
        throw std::invalid_argument(std::string("DebugJumps needs the ") + name);
    return *value;
}

}  // namespace

DebugJumps::DebugJumps(Collaborators collaborators) : _c(collaborators) {
    Required(_c.gameplay, "game loop");
    Required(_c.levelManager, "level manager");
    Required(_c.uiManager, "UI manager");
    Required(_c.levelProvider, "level provider");
    Required(_c.rewardedProvider, "bonus-pack provider");
    Required(_c.defaultGameMode, "default game mode");
    Required(_c.rewardedGameMode, "rewarded game mode");
    Required(_c.settings, "settings");
    Required(_c.themes, "themes");
    Required(_c.store, "store");
}

std::vector<DebugJumps::Entry> DebugJumps::OrdinaryLevels() const {
    const std::vector<int32_t> list =
        StoredValues::ReadHashList(*_c.store, LevelProvider::CompletedLevelsKey);
    // A set, because each level of the sequence is looked up in it by hash code.
    const std::unordered_set<int32_t> completed(list.begin(), list.end());
    std::vector<Entry> entries;
    // Each entry is dereferenced here, so the ordinary sequence must hold no null, unlike the
    // special one.
    for (const std::shared_ptr<Level>& level : _c.levelProvider->DefaultLevelSource().Sequence())
        entries.push_back({NameOf(level), level->LevelType(), false, completed.contains(level->HashCode())});
    return entries;
}

// Keeps one entry for each element of the sequence, bonus slots included. The positions therefore
// match those of Sequence(), and an index found in this list can be passed straight to
// ScheduleSpecialEntry.
std::vector<DebugJumps::Entry> DebugJumps::SpecialEntries() const {
    const std::vector<int32_t> list =
        StoredValues::ReadHashList(*_c.store, LevelProvider::CompletedLevelsKey);
    const std::unordered_set<int32_t> completed(list.begin(), list.end());
    std::vector<Entry> entries;
    for (const std::shared_ptr<Level>& level : _c.levelProvider->SpecialLevelSource().Sequence()) {
        if (level)
            entries.push_back(
                {NameOf(level), level->LevelType(), false, completed.contains(level->HashCode())});
        else
            entries.push_back({NameOf(level), LevelType::Default, true, false});
    }
    return entries;
}

// Makes the stored list look as if play had just reached `index`: levels from there on lose their
// mark, levels before it gain one. For a sequence A, B, C, D with index 2 and A, D stored, D is
// removed and B added, leaving A, B. Ordinary and special levels share this list, so hashes that
// belong to neither side of this sequence stay as they are.
void DebugJumps::MarkCompletedBefore(const std::vector<std::shared_ptr<Level>>& sequence, size_t index) {
    std::vector<int32_t> completed = StoredValues::ReadHashList(*_c.store, LevelProvider::CompletedLevelsKey);
    std::unordered_set<int32_t> later;
    for (size_t i = index; i < sequence.size(); ++i)
        if (sequence[i])
            later.insert(sequence[i]->HashCode());
    std::erase_if(completed, [&later](int32_t hash) { return later.contains(hash); });
    // Null bonus slots have no hash and are passed over. The search through the list keeps a level
    // that is already marked from being stored twice.
    for (size_t i = 0; i < index && i < sequence.size(); ++i)
        if (sequence[i] &&
            std::find(completed.begin(), completed.end(), sequence[i]->HashCode()) == completed.end())
            completed.push_back(sequence[i]->HashCode());
    StoredValues::WriteHashList(*_c.store, LevelProvider::CompletedLevelsKey, completed);
}

// `index` counts from 0, while the messages count from 1. The target is not stored as a position:
// the levels before it are marked completed and the current index goes back to 0. The writes run
// later, inside Apply, so the checked index is captured by value.
DebugJumps::Outcome DebugJumps::JumpToOrdinaryLevel(int index) {
    CoreMechanic::LevelSource& source = _c.levelProvider->DefaultLevelSource();
    const std::vector<std::shared_ptr<Level>>& sequence = source.Sequence();
    if (index < 0 || static_cast<size_t>(index) >= sequence.size())
        return {false, "No ordinary level " + std::to_string(index + 1) + ": the main sequence has " +
                           std::to_string(sequence.size())};
    const size_t at = static_cast<size_t>(index);
    return Schedule(
        "ordinary level " + std::to_string(index + 1) + " (" + NameOf(sequence[at]) + ")",
        [this, &source, at] {
            MarkCompletedBefore(source.Sequence(), at);
            source.SetCurrentIndex(0);
            // A special level that was due comes after this one.
            if (Stats::LevelsTillNextSpecial() <= 0)
                Stats::SetLevelsTillNextSpecial(1);
        },
        false);
}

DebugJumps::Outcome DebugJumps::JumpToSpecialEntry(int index) {
    const std::vector<std::shared_ptr<Level>>& sequence = _c.levelProvider->SpecialLevelSource().Sequence();
    if (index < 0 || static_cast<size_t>(index) >= sequence.size())
        return {false, "No special entry " + std::to_string(index + 1) + ": the special sequence has " +
                           std::to_string(sequence.size())};
    return ScheduleSpecialEntry(static_cast<size_t>(index), "");
}

// `at` must be a valid position, or at() throws before anything is scheduled. The writes mark the
// earlier levels completed, bring the bonus slot counter in line and make a special entry due at
// once. The special source has to be reloaded afterwards, which is what the last argument asks
// for.
DebugJumps::Outcome DebugJumps::ScheduleSpecialEntry(size_t at, const std::string& label) {
    CoreMechanic::LevelSource& source = _c.levelProvider->SpecialLevelSource();
    const std::string entry =
        "special entry " + std::to_string(at + 1) + " (" + NameOf(source.Sequence().at(at)) + ")";
    return Schedule(
        label.empty() ? entry : label + ", " + entry,
        [this, &source, at] {
            const std::vector<std::shared_ptr<Level>>& entries = source.Sequence();
            MarkCompletedBefore(entries, at);
            // On the first pass the bonus slots before it count as used.
            const auto slots =
                std::count(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
            // In the sequence A, slot, B, slot, C, a jump to C (position 4) sets the counter to 2.
            // CurrentSpecialEntry relies on the same counter to tell which slot is current.
            Stats::SetRewardedPlayed(static_cast<int32_t>(slots));
            source.SetCurrentIndex(0);
            Stats::SetLevelsTillNextSpecial(0);
        },
        true);
}

// For a target that already comes next in the special sequence: bringing the countdown to 0 is
// enough, so neither the completed list nor the special source needs to change.
DebugJumps::Outcome DebugJumps::SpecialDueNow(std::string what) {
    return Schedule(
        std::move(what), [] { Stats::SetLevelsTillNextSpecial(0); }, false);
}

// Finds where the special sequence stands, as a starting point for searches. A current level is
// found by pointer; if it is not in the sequence, or no unused slot is left, the answer falls back
// to 0.
size_t DebugJumps::CurrentSpecialEntry() const {
    const CoreMechanic::LevelSource& source = _c.levelProvider->SpecialLevelSource();
    const std::vector<std::shared_ptr<Level>>& sequence = source.Sequence();
    if (const std::shared_ptr<Level> current = source.Current()) {
        const auto found = std::find(sequence.begin(), sequence.end(), current);
        return found == sequence.end() ? 0 : static_cast<size_t>(found - sequence.begin());
    }
    // A bonus slot: the first one not yet used.
    int32_t used = Stats::RewardedPlayed();
    // The counter goes down only at null entries, because the test for a level comes first. With 1
    // slot used in A, slot, B, slot, position 1 lowers it to 0 and position 3 is returned.
    for (size_t i = 0; i < sequence.size(); ++i)
        if (!sequence[i] && used-- <= 0)
            return i;
    return 0;
}

// Looks at each entry once, beginning with `from` itself and wrapping round at the end: with 5
// entries and from 3 the order is 3, 4, 0, 1, 2. An empty sequence skips the loop, so the modulo
// never divides by zero.
std::optional<size_t> DebugJumps::FindSpecialEntry(size_t from,
                                                   const std::function<bool(const Entry&)>& matches) const {
    const std::vector<Entry> entries = SpecialEntries();
    for (size_t step = 0; step < entries.size(); ++step) {
        const size_t i = (from + step) % entries.size();
        if (matches(entries[i]))
            return i;
    }
    return std::nullopt;
}

// When a level is already next, only the countdown has to change. Otherwise the search passes over
// bonus slots to the nearest level, and the completed marks are rewritten to lead up to it.
DebugJumps::Outcome DebugJumps::JumpToNextSpecialLevel() {
    if (const std::shared_ptr<Level> current = _c.levelProvider->NextSpecialLevel())
        return SpecialDueNow("the next special level (" + current->Name() + ")");
    const std::optional<size_t> found =
        FindSpecialEntry(CurrentSpecialEntry(), [](const Entry& entry) { return !entry.isBonusSlot; });
    if (!found)
        return {false, "The special sequence holds no level"};
    return ScheduleSpecialEntry(*found, "the next special level");
}

// Kinds other than the three bosses are refused first, so an ordinary level type cannot be
// searched for by mistake. The next special level is tried before the search, because making it
// due leaves the completed marks alone.
DebugJumps::Outcome DebugJumps::JumpToBoss(LevelType kind) {
    if (kind != LevelType::BossMergeTarget && kind != LevelType::BossPaint && kind != LevelType::BossSticky)
        return {false, "No boss kind " + KindName(kind)};
    if (const std::shared_ptr<Level> current = _c.levelProvider->NextSpecialLevel();
        current && current->LevelType() == kind)
        return SpecialDueNow("the next " + KindName(kind) + " (" + current->Name() + ")");
    const std::optional<size_t> found = FindSpecialEntry(CurrentSpecialEntry(), [kind](const Entry& entry) {
        return !entry.isBonusSlot && entry.levelType == kind;
    });
    if (!found)
        return {false, "The special sequence holds no " + KindName(kind)};
    return ScheduleSpecialEntry(*found, "the next " + KindName(kind));
}

// Leaving for the default mode needs only a countdown above 0, since Apply switches the rewarded
// pack off for every jump. Going to the rewarded mode needs a bonus slot to be due: the next entry
// if it is one, otherwise the nearest slot found by the search.
DebugJumps::Outcome DebugJumps::JumpToGameMode(GameModeType mode) {
    if (mode == GameModeType::Default) {
        if (!_c.levelProvider->IsBonusSlot() && !RewardedLevelProvider::IsActive())
            return {false, "The default mode is playing already"};
        return Schedule(
            "the default mode",
            [] {
                if (Stats::LevelsTillNextSpecial() <= 0)
                    Stats::SetLevelsTillNextSpecial(1);
            },
            false);
    }
    if (mode != GameModeType::Rewarded)
        return {false, "No game mode " + std::to_string(static_cast<int>(mode))};
    if (_c.levelProvider->IsBonusSlot())
        return {false, "The bonus slot is current: the rewarded mode is playing already"};
    if (!_c.levelProvider->NextSpecialLevel())
        return SpecialDueNow("the rewarded mode (the next bonus slot)");
    const std::optional<size_t> found =
        FindSpecialEntry(CurrentSpecialEntry(), [](const Entry& entry) { return entry.isBonusSlot; });
    if (!found)
        return {false,
                "The special sequence holds no bonus slot (are bonus themes allowed in the settings?)"};
    return ScheduleSpecialEntry(*found, "the rewarded mode");
}

// Takes effect at once, without waiting for the turn to end, so it is also open to practice runs,
// which Schedule turns away. An unknown name is answered with the list of the themes there are.
DebugJumps::Outcome DebugJumps::JumpToTheme(std::string_view name) {
    const std::shared_ptr<Themes::Theme> theme = _c.themes->Find(name);
    if (!theme) {
        std::string names;
        for (const std::shared_ptr<Themes::Theme>& shipped : _c.themes->themes)
            names += (names.empty() ? "" : ", ") + shipped->Name();
        return {false, "No theme is named '" + std::string(name) + "' (" + names + ")"};
    }
    const std::shared_ptr<Themes::Theme> previous = _c.settings->Theme();
    if (previous == theme)
        return {false, "The theme is " + theme->Name() + " already"};
    _c.defaultGameMode->SetTheme(theme, false, true);
    std::string message =
        "Theme " + (previous ? previous->Name() : std::string("none")) + " -> " + theme->Name();
    Report(message);
    return {true, std::move(message)};
}

bool DebugJumps::IsPending() const {
    return _c.gameplay->HasPendingInterrupt();
}

// Success means only that the game loop took the request; how the jump went is known later,
// through Report. The callback keeps `this`, so this object has to outlive a pending jump. `what`
// is copied into it because the message below still needs the text.
DebugJumps::Outcome DebugJumps::Schedule(std::string what, std::function<void()> writes, bool reloadSpecial) {
    if (_c.practice)
        return {false,
                "A practice run (--level) plays one level over and over; it has no sequence to jump in"};
    const bool taken = _c.gameplay->InterruptTurn(
        [this, what, writes = std::move(writes), reloadSpecial](GameModeType interrupted) {
            Apply(what, writes, reloadSpecial, interrupted);
        });
    if (!taken)
        return {false, "No jump while the game loop is not running"};
    std::string message = "Jumping to " + what + " once the turn has ended";
    Engine::Log::Info(message);
    return {true, std::move(message)};
}

void DebugJumps::Apply(const std::string& what, const std::function<void()>& writes, bool reloadSpecial,
                       GameModeType interrupted) {
    // The rewarded mode is abandoned before the snapshot is taken, so the reported difference
    // covers the writes of the jump and not those of the abandoning.
    if (interrupted == GameModeType::Rewarded)
        _c.rewardedGameMode->Abandon();
    const Snapshot before = TakeSnapshot();
    try {
        // The writes of the jump and the two common ones belong in one step: every jump leaves the
        // rewarded pack and begins at the first stage. If one of them throws, Apply returns before
        // the sources or the screen are touched, so the game goes on with its old board.
        _c.store->Atomically([&] {
            writes();
            RewardedLevelProvider::SetIsActive(false);
            _c.levelManager->SetCurrentStage(0);
        });
    } catch (const std::exception& error) {
        Report("The jump to " + what + " failed, nothing changed: " + error.what());
        return;
    }
    // A second try block, because the writes are already stored at this point. A failure here must
    // not be reported as if nothing had changed, and it returns before the old board is cleared.
    try {
        // What a start-up would build from the store now.
        _c.levelProvider->DefaultLevelSource().Reload();
        if (reloadSpecial)
            _c.levelProvider->SpecialLevelSource().Reload();
    } catch (const std::exception& error) {
        Report("The jump to " + what + " is stored; the sequence follows it from the next start (" +
               error.what() + ")");
        return;
    }
    // The old board goes at once; the new level slides in.
    if (const std::shared_ptr<const Level>& level = _c.levelManager->CurrentLevel())
        _c.uiManager->OnLevelEnded(level, false).Forget();
    _c.uiManager->HideTutorial();
    _c.levelManager->Hide(true, false).Forget();
    _c.uiManager->UpdateProgressBar();
    Report("Jumped to " + what + ": " + Difference(before, TakeSnapshot()));
}

// Logs first, since the text is moved into the history on the next line. One message is added and
// at most one dropped per call, so the history stays within kMessages, oldest first.
void DebugJumps::Report(std::string message) {
    Engine::Log::Info(message);
    _messages.push_back(std::move(message));
    if (_messages.size() > kMessages)
        _messages.erase(_messages.begin());
    Reported.Raise(_messages.back());
}

// The rows come in a fixed order, because Difference pairs them by position; a new row has to go
// in here for both snapshots. The completed levels are represented by their number alone.
DebugJumps::Snapshot DebugJumps::TakeSnapshot() const {
    Engine::IKeyValueStore& store = *_c.store;
    return {
        {std::string(CoreMechanic::LevelManager::kCurrentStageKey),
         Stored(store, CoreMechanic::LevelManager::kCurrentStageKey)},
        {LevelProvider::DefaultKeys.Index, Stored(store, LevelProvider::DefaultKeys.Index)},
        {LevelProvider::SpecialKeys.Index, Stored(store, LevelProvider::SpecialKeys.Index)},
        {std::string(Stats::LevelsTillNextSpecialKey), Stored(store, Stats::LevelsTillNextSpecialKey)},
        {std::string(Stats::RewardedPlayedKey), Stored(store, Stats::RewardedPlayedKey)},
        {std::string(RewardedLevelProvider::IsActiveKey), Stored(store, RewardedLevelProvider::IsActiveKey)},
        {std::string(LevelProvider::CompletedLevelsKey),
         ListSize(store, LevelProvider::CompletedLevelsKey) + " levels"},
    };
}

// Lists the rows whose text differs, as name, old value and new value. A key that goes from absent
// to 0 counts as a change.
std::string DebugJumps::Difference(const Snapshot& before, const Snapshot& after) {
    std::string changes;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].second == after[i].second)
            continue;
        changes += (changes.empty() ? "" : ", ") + before[i].first + " " + before[i].second + " -> " +
                   after[i].second;
    }
    return changes.empty() ? "no stored value changed" : changes;
}

// These values come through the Stats getters and not from raw keys, so they show what the game
// itself works with.
std::vector<std::pair<std::string, std::string>> DebugJumps::Counters() const {
    auto text = [](int32_t value) { return std::to_string(value); };
    return {
        {"LevelsPlayed", text(Stats::LevelsPlayed())},
        {"RewardedLevelsPlayed", text(Stats::RewardedLevelsPlayed())},
        {"LevelsOffset", text(Stats::LevelsOffset())},
        {"AnalyticsLevel", text(Stats::AnalyticsLevel())},
        {"RewardedPlayed", text(Stats::RewardedPlayed())},
        {"LevelsTillNextSpecial", text(Stats::LevelsTillNextSpecial())},
        {"SpecialLevelsPlayed", text(Stats::SpecialLevelsPlayed())},
        {"BossesCompleted", text(Stats::BossesCompleted())},
        {"PaintBossesCompleted", text(Stats::PaintBossesCompleted())},
        {"MergeBossesCompleted", text(Stats::MergeBossesCompleted())},
    };
}

std::vector<std::pair<std::string, std::string>> DebugJumps::StoredPositions() const {
    Engine::IKeyValueStore& store = *_c.store;
    const CoreMechanic::LevelSource& ordinary = _c.levelProvider->DefaultLevelSource();
    const CoreMechanic::LevelSource& special = _c.levelProvider->SpecialLevelSource();
    // The two position rows are read from the loaded sources and not from the store. The total is
    // the size of Items(), which is a different list from the Sequence() that the jump indices
    // refer to.
    auto current = [](const CoreMechanic::LevelSource& source) {
        return std::to_string(source.CurrentIndex()) + " of " + std::to_string(source.Items().size()) + " (" +
               NameOf(source.Current()) + ")";
    };
    return {
        {std::string(CoreMechanic::LevelManager::kCurrentStageKey),
         Stored(store, CoreMechanic::LevelManager::kCurrentStageKey)},
        {LevelProvider::DefaultKeys.Index, current(ordinary)},
        {LevelProvider::SpecialKeys.Index, current(special)},
        {std::string(LevelProvider::CompletedLevelsKey), ListSize(store, LevelProvider::CompletedLevelsKey)},
        {std::string(RewardedLevelProvider::IsActiveKey), RewardedLevelProvider::IsActive() ? "1" : "0"},
        {std::string(RewardedLevelProvider::CurrentIndexKey),
         Stored(store, RewardedLevelProvider::CurrentIndexKey)},
        {std::string(RewardedLevelProvider::CurrentLevelIndexKey),
         std::to_string(RewardedLevelProvider::CurrentLevelIndex())},
        {std::string(RewardedLevelProvider::LevelIndexKey),
         Stored(store, RewardedLevelProvider::LevelIndexKey)},
        {std::string(RewardedLevelProvider::CompletedLevelsKey),
         ListSize(store, RewardedLevelProvider::CompletedLevelsKey)},
    };
}

}  // namespace DebugTools
