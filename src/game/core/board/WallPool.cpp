/*
 * Fills the pool with inactive copies of the themed original and keeps the waiting ones in step
 * with the theme.
 */
#include "game/core/board/WallPool.h"

#include "game/themes/Theme.h"

namespace CoreMechanic::Entities {

WallPool::WallPool(const EntitiesConfig& config, Services::Settings& settings, Engine::Scene& scene,
                   const Engine::TemplateRegistry& templates)
    : ComponentPool<Wall>(scene, templates, config.WallTemplate(), kName), _settings(&settings) {
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
}

WallPool::~WallPool() {
    // The handler captures this, so it must be gone before the pool is; the settings must
    // therefore outlive the pool.
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

void WallPool::Add(int count) {
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Wall> wall = CreateCopy();
        wall->Owner().SetActive(false);
        // Subscribed once, at creation: doing it at each hand-out would return a reused wall
        // several times over.
        wall->ReturnToPool.Subscribe([this](Wall& returned) { Return(returned); });
        ObjectPool.push_back(std::move(wall));
    }
}

void WallPool::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    Original->SetTheme(*theme);
    // Each wall makes its own mesh pick, so waiting walls may differ from the Original.
    for (const std::shared_ptr<Wall>& wall : ObjectPool)
        wall->SetTheme(*theme);
}

}  // namespace CoreMechanic::Entities
