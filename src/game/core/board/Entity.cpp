/*
 * Scales entities in and out through the shared tween runner, recolours them for a theme and takes
 * them off the board; the tweens are only started here, so each call returns before its animation
 * has run.
 */
#include "game/core/board/Entity.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"

#include "game/themes/Theme.h"

namespace CoreMechanic::Entities {

void Entity::Hide(float duration, Engine::Ease ease, float delay) {
    if (Owner().IsDestroyed())
        return;
    // Only the duration is scaled, not the delay: with duration 0.4 the shrink takes 0.1 to 0.4
    // seconds, so it never outlasts the duration passed in.
    const float factor = Engine::Random::Global().Range(0.25f, 1.0f);
    Engine::TweenRunner::Current()
        .Scale(Transform(), Engine::Vector3::Zero(), duration * factor)
        .SetEase(ease)
        .SetDelay(delay);
}

void Entity::Show(float duration, Engine::Ease ease, float delay) {
    if (Owner().IsDestroyed())
        return;
    const float factor = Engine::Random::Global().Range(0.5f, 2.0f);
    // Set at once, before the delay runs, so the entity doesn't stand at its old size while it
    // waits.
    Transform().SetLocalScale(Engine::Vector3::Zero());
    Engine::TweenRunner::Current()
        .Scale(Transform(), Engine::Vector3::One(), duration * factor)
        .SetEase(ease)
        .SetDelay(delay);
}

void Entity::SetTheme(const Themes::Theme& theme) {
    if (!theme.obstacleMaterial)
        return;
    for (const std::shared_ptr<Engine::MeshRenderer>& renderer :
         Owner().GetComponentsInChildren<Engine::MeshRenderer>(true))
        renderer->SetSharedMaterial(theme.obstacleMaterial);
    // Alpha is forced to 1 so numbers stay opaque even with a translucent material.
    for (const std::shared_ptr<Engine::TextLabel>& label :
         Owner().GetComponentsInChildren<Engine::TextLabel>(true))
        label->SetColor(theme.obstacleMaterial->MainColor().WithAlpha(1));
}

// Goes through the virtual Destroy, so a kind that overrides only that also changes its kill.
void Entity::Kill() {
    Destroy();
}

void Entity::Destroy() {
    Owner().Destroy();
}

// Destroys nothing itself; removal is left to `then`.
void Entity::ShrinkThen(float seconds, Engine::Ease ease, std::function<void()> then) {
    Engine::TweenRunner::Current()
        .Scale(Transform(), Engine::Vector3::Zero(), seconds)
        .SetEase(ease)
        .OnComplete(std::move(then));
}

}  // namespace CoreMechanic::Entities
