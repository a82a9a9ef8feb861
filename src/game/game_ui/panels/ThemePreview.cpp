/*
 * Finds particle bursts by polling, since it only ever looks at the live particle count. Start
 * scales the particles and stores a first count; each Update compares the current count with the
 * stored one and, on a rise, pops the icon and then raises the event. The stored count and the pop
 * tween are the state carried between frames.
 */
#include "game/game_ui/panels/ThemePreview.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticles.h"

namespace GameUI::Panels {

namespace {

constexpr float kPopScale = 1.18f;
constexpr float kPopSeconds = 0.12f;

}  // namespace

void ThemePreview::Start() {
    if (particles != nullptr) {
        // The nearest canvas at or above the owner decides: a scale factor of 1.5 gives 150.
        // Without a canvas the scale stays as authored.
        for (Engine::GameObject* object = &Owner(); object != nullptr; object = object->Parent()) {
            if (const Engine::UI::Canvas* canvas = object->FindComponent<Engine::UI::Canvas>()) {
                particles->SetScale(canvas->ScaleFactor() * kParticlesScalePerFactor);
                break;
            }
        }
    }
    _particlesCount = CurrentCount();
}

int ThemePreview::CurrentCount() const {
    const Engine::ParticleSystem* system = particles != nullptr ? particles->System() : nullptr;
    return system != nullptr ? static_cast<int>(system->Particles().size()) : 0;
}

void ThemePreview::Update(float deltaTime) {
    (void)deltaTime;
    const int count = CurrentCount();
    const bool emitted = count > _particlesCount;
    // Stored on falls too, so counts of 5, 3, 4 report a burst at 4.
    _particlesCount = count;
    if (!emitted)
        return;
    PopIcon();
    ParticleEmitted.Raise();
}

void ThemePreview::PopIcon() {
    if (icon == nullptr)
        return;
    Engine::Transform& transform = icon->Owner().Transform();
    // A burst during a running pop replaces it, so two tweens never fight over the scale.
    if (_pop.IsActive())
        _pop.Kill();
    transform.SetLocalScale({kPopScale, kPopScale, 1});
    _pop = Engine::TweenRunner::Current()
               .Scale(transform, {1, 1, 1}, kPopSeconds)
               .SetEase(Engine::Ease::OutQuad)
               .SetLink(icon->Owner());
}

void ThemePreview::OnDestroy() {
    if (_pop.IsActive())
        _pop.Kill();
    _pop = {};
}

}  // namespace GameUI::Panels
