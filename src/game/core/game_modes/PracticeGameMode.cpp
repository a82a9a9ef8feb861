/*
 * Each turn replays the level given at construction through PlayLevel, closes it in the UI and
 * names Default as the next mode, which is also this mode's own type.
 */
#include "game/core/game_modes/PracticeGameMode.h"

#include <utility>

namespace CoreMechanic::GameModes {

PracticeGameMode::PracticeGameMode(CoreMechanic::LevelManager& levelManager,
                                   CoreMechanic::UIManager& uiManager, Services::Settings& settings,
                                   std::shared_ptr<const Map::Level> level,
                                   Themes::ThemeAnimatorOf themeAnimators)
    : GameMode(levelManager, uiManager, settings, std::move(themeAnimators)), _level(std::move(level)) {}

Engine::Task<GameModeType> PracticeGameMode::Play(Engine::CancellationToken ct) {
    _currentLevel = _level;
    // No end callback is passed, so finishing the level moves no sequence on.
    co_await PlayLevel(_level, false, ct);
    co_await UIManager.OnLevelEnded(_level, true);
    co_return GameModeType::Default;
}

}  // namespace CoreMechanic::GameModes
