/*
 * Shows a particle layer and lets it die out by itself. Activate spawns it into _effect, scales it
 * and ties its systems to the game's rest; Deactivate stops emission, notes the layer weakly in
 * _leaving and leaves it to a detached DestroyWhenEmpty, which holds it until it is empty. Both
 * tasks are therefore complete on return, and an old layer may still be thinning out beside a new
 * one. Clear removes them all at once on quit and destruction.
 */
#include "game/themes/animations/FullscreenUIParticlesEffect.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIParticles.h"

#include "game/game_ui/IUIFactory.h"
#include "game/themes/animations/FullscreenUIOverlay.h"

namespace Themes {

namespace {

// One live particle in any of the layer's systems is enough to keep the whole layer.
bool HoldsParticles(const Engine::GameObject& layer) {
    for (const auto& system : layer.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (!system->Particles().empty())
            return true;
    }
    return false;
}

// Waits, a frame at a time, until the layer's last particle has died, then destroys it. Ends quietly
// when the layer is destroyed first.
Engine::Task<> DestroyWhenEmpty(std::shared_ptr<Engine::GameObject> layer) {
    // Tied to the layer, so destroying it in the middle of a wait cancels that wait.
    const Engine::CancellationToken destroyed = layer->DestroyToken();
    while (!layer->IsDestroyed() && HoldsParticles(*layer))
        co_await Engine::NextFrame(destroyed);
    FullscreenUIOverlay::Destroy(layer);
}

}  // namespace

FullscreenUIParticlesEffect::~FullscreenUIParticlesEffect() {
    // Unsubscribed first, since the quit handler captures this.
    if (_quit != nullptr)
        _quit->Unsubscribe(_quitSubscription);
    Clear();
}

void FullscreenUIParticlesEffect::Construct(const ThemeAnimationServices& services) {
    _uiFactory = services.uiFactory;
    _templates = services.templates;
    _quit = services.applicationQuit;
    _rest = services.rest;
    if (_quit != nullptr)
        _quitSubscription = _quit->Subscribe([this] { Clear(); });
}

// Entries are pruned only in Deactivate, so the list may hold layers already freed, or destroyed
// but still referenced; neither counts.
size_t FullscreenUIParticlesEffect::Leaving() const {
    return static_cast<size_t>(std::count_if(_leaving.begin(), _leaving.end(), [](const auto& layer) {
        const std::shared_ptr<Engine::GameObject> alive = layer.lock();
        return alive && !alive->IsDestroyed();
    }));
}

void FullscreenUIParticlesEffect::Clear() {
    FullscreenUIOverlay::Destroy(_effect);
    _effect.reset();
    std::vector<std::weak_ptr<Engine::GameObject>> leaving = std::move(_leaving);
    for (const auto& layer : leaving)
        FullscreenUIOverlay::Destroy(layer.lock());
}

Engine::Task<> FullscreenUIParticlesEffect::Activate(bool animate) {
    (void)animate;
    FullscreenUIOverlay::Destroy(_effect);
    _effect.reset();
    Engine::UI::Canvas* canvas = _uiFactory != nullptr ? _uiFactory->Canvas() : nullptr;
    if (canvas == nullptr || _templates == nullptr)
        return Completed();
    _effect = FullscreenUIOverlay::Spawn(*_templates, *canvas, _uiParticle, _reportedMissing);
    if (!_effect)
        return Completed();
    // The UI's particle scale: particle units stay the same share of the screen at any size.
    const float particlesScale = canvas->ScaleFactor() * 100.0f;
    // A scale factor of 1.5, for example, gives a particle scale of 150.
    for (const auto& particles : _effect->GetComponentsInChildren<Engine::UI::UIParticles>(true))
        particles->SetScale(particlesScale);
    // The predicate captures the watch itself, not this effect, so the watch has to outlive the
    // layer. Without a watch the particles never pause for rest.
    if (const Engine::RestWatch* rest = _rest) {
        for (const auto& system : _effect->GetComponentsInChildren<Engine::ParticleSystem>(true))
            system->SetPausedWhile([rest] { return rest->AtRest(); });
    }
    return Completed();
}

Engine::Task<> FullscreenUIParticlesEffect::Deactivate(bool animate) {
    (void)animate;
    std::shared_ptr<Engine::GameObject> layer = std::move(_effect);
    _effect.reset();
    if (!layer || layer->IsDestroyed())
        return Completed();
    // A leaving layer dies out even at rest.
    for (const auto& system : layer->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        // The pause has to be lifted: particles held still would not die, and DestroyWhenEmpty
        // would wait for as long as the rest lasts.
        system->SetPausedWhile({});
        system->Stop();
    }
    std::erase_if(_leaving,
                  [](const std::weak_ptr<Engine::GameObject>& leaving) { return leaving.expired(); });
    // Noted before the pointer is moved into the coroutine below; through this entry Clear can
    // still reach the layer.
    _leaving.push_back(layer);
    DestroyWhenEmpty(std::move(layer)).Forget();
    return Completed();
}

}  // namespace Themes
