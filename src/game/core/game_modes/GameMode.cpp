/*
 * Runs levels one at a time on behalf of the concrete modes. PlayLevelsFromSource loops over
 * PlayLevel, which hands the level manager a token from LevelCts, and End stops the running level
 * by cancelling that same source. Theme switching stands apart from this path and works on the
 * settings and the animators alone.
 */
#include "game/core/game_modes/GameMode.h"

#include <utility>

namespace CoreMechanic::GameModes {

GameMode::GameMode(CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
                   Services::Settings& settings, Themes::ThemeAnimatorOf themeAnimators)
    : LevelManager(levelManager),
      UIManager(uiManager),
      _settings(settings),
      _themeAnimators(std::move(themeAnimators)) {}

Engine::Task<> GameMode::End(bool force) {
    (void)force;
    if (LevelCts)
        LevelCts->Cancel();
    co_return;
}

Engine::Task<> GameMode::PlayLevel(std::shared_ptr<const Map::Level> level, bool isPremium,
                                   Engine::CancellationToken ct, std::function<void()> onLevelEnd) {
    if (!level)
        co_return;
    // A cancelled source stays cancelled, so the first level after End needs a new one, linked to
    // the ct passed with that level.
    if (!LevelCts || LevelCts->IsCancellationRequested())
        LevelCts = std::make_unique<Engine::CancellationSource>(Engine::CancellationSource::CreateLinked(ct));
    co_await LevelManager.PlayLevel(std::move(level), isPremium, LevelCts->Token(), std::move(onLevelEnd));
}

Engine::Task<> GameMode::PlayLevelsFromSource(ProviderBase<Map::Level>& source, bool isPremium,
                                              std::function<bool()> iterator, Engine::CancellationToken ct) {
    while (true) {
        _currentLevel = source.Current();
        // Starts false for each level, so a level that finishes without running its end callback
        // also stops the loop.
        bool more = false;
        // Named, not a temporary of the co_await expression.
        std::function<void()> onLevelEnd = [&more, &iterator] { more = iterator(); };
        co_await PlayLevel(_currentLevel, isPremium, ct, std::move(onLevelEnd));
        if (ct.IsCancellationRequested())
            co_return;
        co_await UIManager.OnLevelEnded(_currentLevel, true);
        if (!more)
            co_return;
    }
}

void GameMode::SetTheme(const std::shared_ptr<Themes::Theme>& theme, bool force, bool animate) {
    if (!force && _settings.Theme() == theme)
        return;
    // The old theme is fetched and sent off before the settings change, since Theme() answers with
    // the new one afterwards.
    if (const std::shared_ptr<Themes::Theme> previous = _settings.Theme())
        _themeAnimators(*previous).AnimateThemeOut(false);
    _settings.SetTheme(theme);
    if (theme)
        _themeAnimators(*theme).AnimateThemeIn(animate);
}

}  // namespace CoreMechanic::GameModes
