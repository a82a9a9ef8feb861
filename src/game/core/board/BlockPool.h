#pragma once
// The pool of blocks ("BlockPool"). New blocks get the current theme's mesh and trail, the effect
// manager and the current number display; a theme change re-themes the Original (so later blocks look
// right) and every waiting block, a display change relabels the waiting blocks. Blocks on the board are
// the level builder's to update. Blocks come back by themselves through their ReturnToPool event.

#include <memory>

#include "engine/core/Event.h"

#include "game/core/board/Block.h"
#include "game/core/board/ComponentPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/services/NumbersDisplayType.h"
#include "game/services/Settings.h"

namespace Effects {
class IEffectManager;
}

namespace CoreMechanic::Entities {

class BlockPool : public ComponentPool<Block> {
public:
    static constexpr const char* kName = "BlockPool";

    BlockPool(const EntitiesConfig& config, Services::Settings& settings,
              Effects::IEffectManager& effectManager, Engine::Scene& scene,
              const Engine::TemplateRegistry& templates);
    ~BlockPool() override;

    void Add(int count) override;
    void Return(Block& block) override;

    // The theme the pool last heard of (none before the first theme change).
    const std::shared_ptr<Themes::Theme>& CurrentTheme() const { return _theme; }

private:
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void OnDisplayTypeChanged(Services::NumbersDisplayType numbersDisplayType);

    Services::Settings* _settings;
    Effects::IEffectManager* _effectManager;
    Services::NumbersDisplayType _numbersDisplayType;
    std::shared_ptr<Themes::Theme> _theme;
    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _displaySubscription;
};

}  // namespace CoreMechanic::Entities
