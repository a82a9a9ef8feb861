#pragma once
// The developer window's jumps around the game, without a display: to any ordinary level of the main
// sequence, to the next special level, to the next boss of a kind, to a game mode, to a theme; and the
// play counters and stored sequence positions the window shows.
//
// A jump of the sequence never plays with the providers' insides: it ends the turn being played
// (Gameplay::InterruptTurn), rewrites the stored keys that say where the sequence stands, in one store
// commit, and then rebuilds the providers' working lists from the store exactly as a start-up does. So
// the running game goes on from the same place that the next start would, and what a jump leaves in
// the store is a state the game itself can reach:
//   ordinary level i   the ordinary levels before i are listed as completed and i and those after it
//                      are not (the first pass then starts at i); a special level that was due waits
//                      behind it (LevelsTillNextSpecial 1)
//   special entry j    the same for the special sequence (its levels before j completed, its bonus
//                      slots before j used: RewardedPlayed), and the special level is due now
//                      (LevelsTillNextSpecial 0); the next special level, a boss and the rewarded mode
//                      (a bonus slot) are special entries
//   default mode       out of a bonus slot: the ordinary level plays first (LevelsTillNextSpecial 1)
// Every sequence jump also leaves any bonus pack in progress (RewardedIsActive 0, its bar and theme
// go) and starts the level at its first stage (CurrentStage 0); the board goes at once and the new
// level slides in. Play counters (levels played, bosses beaten) are never changed: nothing was played.
// A theme jump switches the theme as the game modes do. Each jump says what it changed, in the log
// and in Messages().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/store/IKeyValueStore.h"

#include "game/core/Gameplay.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/core/game_modes/GameMode.h"
#include "game/core/game_modes/GameModeType.h"
#include "game/core/game_modes/RewardedGameMode.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/map/LevelType.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace DebugTools {

class DebugJumps {
public:
    struct Collaborators {
        CoreMechanic::Gameplay* gameplay = nullptr;
        CoreMechanic::LevelManager* levelManager = nullptr;
        CoreMechanic::UIManager* uiManager = nullptr;
        CoreMechanic::LevelProvider* levelProvider = nullptr;
        CoreMechanic::RewardedLevelProvider* rewardedProvider = nullptr;
        CoreMechanic::GameModes::GameMode* defaultGameMode = nullptr;
        CoreMechanic::GameModes::RewardedGameMode* rewardedGameMode = nullptr;
        Services::Settings* settings = nullptr;
        const Themes::ThemesConfig* themes = nullptr;
        Engine::IKeyValueStore* store = nullptr;
        // A practice run plays one level over and over: there is no sequence to jump in.
        bool practice = false;
    };

    // One entry of a sequence as the window lists it.
    struct Entry {
        std::string name;  // "bonus slot" for an empty special entry
        CoreMechanic::Map::LevelType levelType = CoreMechanic::Map::LevelType::Default;
        bool isBonusSlot = false;
        bool completed = false;
    };

    // Whether a jump was taken, and what it changes (or why it was refused).
    struct Outcome {
        bool accepted = false;
        std::string message;
    };

    // Every collaborator must be given and outlive the service (std::invalid_argument otherwise).
    explicit DebugJumps(Collaborators collaborators);

    // The ordinary levels and the special entries in authored order, as the jumps count them.
    std::vector<Entry> OrdinaryLevels() const;
    std::vector<Entry> SpecialEntries() const;

    // The sequence jumps run once the turn being played has ended (a bonus offer on screen waits for
    // its answer first); the outcome says what they will change. Refused: an index out of range, no
    // such entry, nothing to change, or no game loop running.
    Outcome JumpToOrdinaryLevel(int index);
    Outcome JumpToSpecialEntry(int index);
    Outcome JumpToNextSpecialLevel();
    // BossMergeTarget, BossPaint or BossSticky: the next special entry of that kind, from the current
    // position on (around to the start).
    Outcome JumpToBoss(CoreMechanic::Map::LevelType kind);
    Outcome JumpToGameMode(CoreMechanic::GameModes::GameModeType mode);
    // At once: the shipped theme of that name.
    Outcome JumpToTheme(std::string_view name);

    // A sequence jump is waiting for the turn to end.
    bool IsPending() const;
    // What the jumps did, oldest first (at most kMessages kept).
    static constexpr size_t kMessages = 20;
    const std::vector<std::string>& Messages() const { return _messages; }
    // Raised with each message as it is written.
    Engine::Event<const std::string&> Reported;

    // The play counters and the stored sequence positions, as key and value texts, in a fixed order.
    std::vector<std::pair<std::string, std::string>> Counters() const;
    std::vector<std::pair<std::string, std::string>> StoredPositions() const;

private:
    // The stored keys a jump may change, read for the report.
    using Snapshot = std::vector<std::pair<std::string, std::string>>;
    Snapshot TakeSnapshot() const;
    static std::string Difference(const Snapshot& before, const Snapshot& after);

    // Queues `writes` (inside one store commit) for the end of the turn; `reloadSpecial` rebuilds the
    // special source too (the ordinary one always is).
    Outcome Schedule(std::string what, std::function<void()> writes, bool reloadSpecial);
    void Apply(const std::string& what, const std::function<void()>& writes, bool reloadSpecial,
               CoreMechanic::GameModes::GameModeType interrupted);
    void Report(std::string message);

    // Lists the levels before `index` of `sequence` as completed and those from it on as not.
    void MarkCompletedBefore(const std::vector<std::shared_ptr<CoreMechanic::Map::Level>>& sequence,
                             size_t index);
    // The authored position of the special source's current entry; 0 when unknown (a replay pass).
    size_t CurrentSpecialEntry() const;
    // The first special entry from `from` on (around to the start) that `matches`; none when none does.
    std::optional<size_t> FindSpecialEntry(size_t from,
                                           const std::function<bool(const Entry&)>& matches) const;
    Outcome SpecialDueNow(std::string what);
    // Makes special entry `at` the one due now; `label` says why, before the entry's own name.
    Outcome ScheduleSpecialEntry(size_t at, const std::string& label);

    Collaborators _c;
    std::vector<std::string> _messages;
};

}  // namespace DebugTools
