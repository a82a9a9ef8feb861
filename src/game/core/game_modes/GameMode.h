#pragma once
// What the game modes share: playing one level through the level manager under a cancellation source
// that lives across levels (renewed only after it was cancelled), and switching the theme with its
// animators' exit and entrance.

#include <functional>
#include <memory>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/core/game_modes/IGameMode.h"
#include "game/core/helpers/ProviderBase.h"
#include "game/services/Settings.h"
#include "game/themes/IThemeAnimator.h"

namespace CoreMechanic::GameModes {

class GameMode : public IGameMode {
public:
    GameMode(CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
             Services::Settings& settings, Themes::ThemeAnimatorOf themeAnimators);
    ~GameMode() override = default;
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    std::shared_ptr<const Map::Level> CurrentLevel() const override { return _currentLevel; }
    // The mode's next turn only hands over to the rewarded mode (a bonus slot is current).
    virtual bool IsCurrentRewarded() const { return false; }
    // Ends the mode's level (cancels its source).
    virtual Engine::Task<> End(bool force);

    // Plays the level through the level manager (a null level completes at once); `onLevelEnd` runs in
    // the store transaction of the level's end.
    Engine::Task<> PlayLevel(std::shared_ptr<const Map::Level> level, bool isPremium,
                             Engine::CancellationToken ct, std::function<void()> onLevelEnd = {});
    // Plays the source's levels one after another: each level through PlayLevel, `iterator` (the
    // source's move to its next level; false when it has none) in the store commit of the level's
    // end, then the UI's end of that level. Ends when the iterator answers false, or with the
    // cancellation of `ct`.
    Engine::Task<> PlayLevelsFromSource(ProviderBase<Map::Level>& source, bool isPremium,
                                        std::function<bool()> iterator, Engine::CancellationToken ct);
    // With force, or when the theme differs from the current one: the current theme's animation out,
    // the switch (every theme listener hears it), the new theme's animation in.
    void SetTheme(const std::shared_ptr<Themes::Theme>& theme, bool force, bool animate);

protected:
    CoreMechanic::LevelManager& LevelManager;
    CoreMechanic::UIManager& UIManager;
    Services::Settings& _settings;
    Themes::ThemeAnimatorOf _themeAnimators;
    std::unique_ptr<Engine::CancellationSource> LevelCts;
    std::shared_ptr<const Map::Level> _currentLevel;
};

}  // namespace CoreMechanic::GameModes
