#pragma once
// The pool of walls. Its holder is named "WallPoll": stored scenes look the holder up by that name, so
// it stays as it is. A theme change re-themes the Original and every waiting wall; walls come back by
// themselves through their ReturnToPool event.

#include "engine/core/Event.h"

#include "game/core/board/ComponentPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/Wall.h"
#include "game/services/Settings.h"

namespace CoreMechanic::Entities {

class WallPool : public ComponentPool<Wall> {
public:
    static constexpr const char* kName = "WallPoll";

    WallPool(const EntitiesConfig& config, Services::Settings& settings, Engine::Scene& scene,
             const Engine::TemplateRegistry& templates);
    ~WallPool() override;

    void Add(int count) override;

private:
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);

    Services::Settings* _settings;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace CoreMechanic::Entities
