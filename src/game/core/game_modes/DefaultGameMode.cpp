/*
 * Plays one slot of the level sequence per Play call and returns the mode to run next. A rewarded
 * slot is handed over at once, without playing a level or moving the sequence on.
 */
#include "game/core/game_modes/DefaultGameMode.h"

#include <stdexcept>

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"

namespace CoreMechanic::GameModes {

DefaultGameMode::DefaultGameMode(CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
                                 Services::Settings& settings, LevelProvider& levelProvider,
                                 Themes::ThemeAnimatorOf themeAnimators)
    : GameMode(levelManager, uiManager, settings, std::move(themeAnimators)), _levelProvider(levelProvider) {}

bool DefaultGameMode::IsCurrentRewarded() const {
    // Both conditions count: with 0 levels left but a level at hand, the slot is played as an
    // ordinary one and newChapter is true.
    return Stats::LevelsTillNextSpecial() <= 0 && _levelProvider.CurrentLevel() == nullptr;
}

Engine::Task<GameModeType> DefaultGameMode::Play(Engine::CancellationToken ct) {
    if (IsCurrentRewarded())
        co_return GameModeType::Rewarded;
    _currentLevel = _levelProvider.CurrentLevel();
    // An ordinary slot without a level would turn the loop without ever yielding a frame.
    if (!_currentLevel)
        throw std::logic_error("the level sequence has no level to play");
    // Read before PlayLevel, whose callback moves the sequence on, so it describes the slot about
    // to be played.
    const bool newChapter = Stats::LevelsTillNextSpecial() <= 0;
    co_await PlayLevel(_currentLevel, false, ct, [this] { _levelProvider.MoveNext(); });
    // Uses the stored level, as the provider may already point at the next one.
    co_await UIManager.OnLevelEnded(_currentLevel, true);
    if (newChapter)
        UIManager.UpdateProgressBar();
    // Asked afresh, because the sequence may have moved since the check at the top.
    co_return IsCurrentRewarded() ? GameModeType::Rewarded : GameModeType::Default;
}

}  // namespace CoreMechanic::GameModes
