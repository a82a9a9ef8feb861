/*
 * Recolours and clears the ribbon through whichever renderer Trail finds at the time of the call;
 * without one, colouring does nothing and switching still reaches the object.
 */
#include "game/effects/TrailMoveEffect.h"

#include "engine/render/ColorGradient.h"
#include "engine/scene/GameObject.h"

namespace Effects {

std::shared_ptr<Engine::TrailRenderer> TrailMoveEffect::Trail() const {
    if (std::shared_ptr<Engine::TrailRenderer> set = trail.lock())
        return set;
    return Owner().GetComponent<Engine::TrailRenderer>();
}

void TrailMoveEffect::ChangeColor(Engine::Color color) {
    if (!allowColorChange)
        return;
    std::shared_ptr<Engine::TrailRenderer> renderer = Trail();
    if (!renderer)
        return;
    // A new gradient is built from the old keys, so the fade along the ribbon survives: a key at
    // time 1 with alpha 0, tinted opaque red, becomes red with alpha 0. The alpha of the given
    // colour is dropped.
    Engine::ColorGradient tinted;
    for (const Engine::ColorGradient::Key& key : renderer->Colors().Keys())
        tinted.AddKey(key.time, color.WithAlpha(key.color.a));
    renderer->SetColors(std::move(tinted));
}

void TrailMoveEffect::SetActive(bool isActive) {
    // Cleared before the switch, so a ribbon from the previous slide does not show when the object
    // comes back.
    if (std::shared_ptr<Engine::TrailRenderer> renderer = Trail())
        renderer->Clear();
    MoveEffect::SetActive(isActive);
}

Engine::Color TrailMoveEffect::Color() const {
    std::shared_ptr<Engine::TrailRenderer> renderer = Trail();
    return renderer ? renderer->ColorAt(0) : Engine::Color::White();
}

}  // namespace Effects
