/*
 * Caches the last theme and number display heard from the settings, so that Add can dress new
 * blocks without asking again. The change handlers walk only the waiting queue, while a block that
 * is handed out is back in their reach once Return has queued it.
 */
#include "game/core/board/BlockPool.h"

#include "engine/render/MeshRenderer.h"

#include "game/themes/Theme.h"

namespace CoreMechanic::Entities {

BlockPool::BlockPool(const EntitiesConfig& config, Services::Settings& settings,
                     Effects::IEffectManager& effectManager, Engine::Scene& scene,
                     const Engine::TemplateRegistry& templates)
    : ComponentPool<Block>(scene, templates, config.BlockTemplate(), kName),
      _settings(&settings),
      _effectManager(&effectManager),
      _numbersDisplayType(settings.NumbersDisplayType()) {
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
    _displaySubscription = settings.DisplayTypeChanged.Subscribe(
        [this](Services::NumbersDisplayType type) { OnDisplayTypeChanged(type); });
}

// Both handlers captured a raw this, so they are removed before the pool goes. The settings must
// outlive the pool, since they are used here.
BlockPool::~BlockPool() {
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    _settings->DisplayTypeChanged.Unsubscribe(_displaySubscription);
}

void BlockPool::Add(int count) {
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Block> block = CreateCopy();
        if (_theme && block->Model()) {
            if (Engine::MeshRenderer* renderer = block->Model()->Renderer())
                renderer->SetMesh(_theme->BlockMesh().value_or(""));
        }
        block->SetEffectManager(_effectManager);
        if (_theme)
            block->SpawnMoveEffect(_theme->effects.moveTrail);
        block->ChangeDisplayType(_numbersDisplayType);
        block->Owner().SetActive(false);
        // Ties the block to this pool for good: the handler holds a raw this, so the pool must
        // still exist whenever the event is raised.
        block->ReturnToPool.Subscribe([this](Block& returned) { Return(returned); });
        ObjectPool.push_back(std::move(block));
    }
}

void BlockPool::Return(Block& block) {
    ComponentPool<Block>::Return(block);
}

void BlockPool::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    _theme = theme;
    // A null theme is remembered but changes no look; Add then skips the mesh and trail.
    if (!theme)
        return;
    // The Original is not in ObjectPool, so the loop below would miss it.
    Original->SetTemplateTheme(*theme);
    for (const std::shared_ptr<Block>& block : ObjectPool)
        block->SetTheme(*theme);
}

void BlockPool::OnDisplayTypeChanged(Services::NumbersDisplayType numbersDisplayType) {
    _numbersDisplayType = numbersDisplayType;
    for (const std::shared_ptr<Block>& block : ObjectPool)
        block->ChangeDisplayType(numbersDisplayType);
}

}  // namespace CoreMechanic::Entities
