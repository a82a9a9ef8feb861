#pragma once
// A ribbon trail behind a sliding block, drawn by an engine TrailRenderer. With allowColorChange the
// ribbon takes the block's colour: every key of its gradient gets the colour's red, green and blue and
// keeps its own alpha. Switching it on or off clears the ribbon drawn so far.

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/TrailRenderer.h"

#include "game/effects/MoveEffect.h"

namespace Effects {

class TrailMoveEffect : public MoveEffect {
public:
    explicit TrailMoveEffect(bool allowColorChange = true) : allowColorChange(allowColorChange) {}

    void ChangeColor(Engine::Color color) override;
    void SetActive(bool isActive) override;

    // The trail's colour at its head (the block); white without a trail.
    Engine::Color Color() const;
    // The renderer it drives: `trail`, or else the one on its own object; null without either.
    std::shared_ptr<Engine::TrailRenderer> Trail() const;

    std::weak_ptr<Engine::TrailRenderer> trail;  // weak: its object owns it
    bool allowColorChange;
};

}  // namespace Effects
