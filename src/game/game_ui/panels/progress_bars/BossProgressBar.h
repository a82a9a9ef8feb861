#pragma once
// The bar of a bonus series: either drawn over the main maze (it copies the main bar's nodes of the
// series and steps the main bar along with every level) or on a path of its own, centred when it is
// narrower than half the strip. Particles sparkle along the part of the path still ahead, one emitter
// per segment, and go out one by one as the player passes them. Its own path is drawn from a fresh
// start in a random scope of its own, so it is the same every time and the game's random sequence
// never sees it.

#include <memory>
#include <vector>

#include "engine/core/Random.h"

#include "game/game_ui/IBossProgressBar.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/progress_bars/ProgressBarBase.h"

namespace GameUI::Panels {

class BossProgressBar : public ProgressBarBase, public IBossProgressBar, public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return ClosedEvent(); }
    void SetTarget(std::shared_ptr<const CoreMechanic::Map::Level>, int) override {}
    void SetRewarded(int) override {}
    // std::invalid_argument for a main bar that is not a maze bar or lacks the series' nodes.
    void SetTarget(int target, int completed, IProgressBar* progressBar) override;
    void SetActive(bool isActive) override { SetActiveBar(isActive); }
    // std::out_of_range (nothing changed) past the series' last node.
    void Next() override;
    void Hide() override { HideBar(); }
    void SetSecondary(bool isSecondary) override { SetSecondaryBar(isSecondary); }

    void Construct(const PanelContext& context) override;
    void Construct(Services::Settings& settings, Engine::TemplateRegistry& templates);

    // Set by the template.
    Engine::UI::RectTransform* particlesHolder = nullptr;
    float scalePerWidth = 1;
    float scalePerThickness = 0.2f;

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    bool Overlays() const { return _parentBar != nullptr; }

protected:
    void OnDestroy() override;

private:
    void SpawnParticles();
    void Move(Engine::Vector2 targetPoint);

    std::vector<std::shared_ptr<Engine::GameObject>> _particles;
    Engine::Color _color = Engine::Color::White();
    IProgressBar* _parentBar = nullptr;
    Engine::RandomState _state;
    Engine::SubscriptionHandle _particlesSubscription;
    // The settings the particle subscription is on.
    Services::Settings* _particlesSettings = nullptr;
};

}  // namespace GameUI::Panels
