#pragma once
// A full-screen particle layer behind the heads-up panels while the theme is current (drifting dust,
// falling petals): made from a UI particle template on the UI root's canvas as its first child, scaled
// by the UI's particle scale. While the game is at rest its particles hold still. Deactivating stops every
// particle system in it from emitting and removes the layer once the last particle has died, so nothing pops
// off the screen. The layer never takes a press. The game's quit and the effect's end destroy whatever it
// still shows.

#include <memory>
#include <string>
#include <vector>

#include "game/themes/animations/ThemeEffect.h"

namespace Engine {
class GameObject;
}

namespace Themes {

class FullscreenUIParticlesEffect : public ThemeEffect {
public:
    explicit FullscreenUIParticlesEffect(std::string uiParticle) : _uiParticle(std::move(uiParticle)) {}
    ~FullscreenUIParticlesEffect() override;

    void Construct(const ThemeAnimationServices& services) override;
    // Replaces a shown layer with a new one.
    Engine::Task<> Activate(bool animate) override;
    // Stops the emission; the layer goes by itself when its particles have died.
    Engine::Task<> Deactivate(bool animate) override;

    // The layer shown (null when none); one that is dying out is no longer it.
    Engine::GameObject* Instance() const { return _effect.get(); }
    // Layers still dying out after a deactivation.
    size_t Leaving() const;

private:
    void Clear();

    std::string _uiParticle;
    GameUI::IUIFactory* _uiFactory = nullptr;
    const Engine::TemplateRegistry* _templates = nullptr;
    Engine::Event<>* _quit = nullptr;
    Engine::SubscriptionHandle _quitSubscription;
    bool _reportedMissing = false;
    std::shared_ptr<Engine::GameObject> _effect;
    std::vector<std::weak_ptr<Engine::GameObject>> _leaving;
};

}  // namespace Themes
