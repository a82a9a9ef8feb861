#pragma once
// A ribbon trail that wears one of several looks: each time it is switched on or off it picks one of
// `materials` (texture names of the TrailRenderer) uniformly from the engine's generator. It keeps
// the colours it was authored with.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/TrailRenderer.h"

#include "game/effects/MoveEffect.h"

namespace Effects {

class RandomMaterialTrail : public MoveEffect {
public:
    void SetActive(bool isActive) override;

    // `trail`, or else the renderer on its own object; null without either.
    std::shared_ptr<Engine::TrailRenderer> Trail() const;

    std::weak_ptr<Engine::TrailRenderer> trail;  // weak: its object owns it
    std::vector<std::string> materials;          // none: the trail keeps its texture
    Engine::Random* random = &Engine::Random::Presentation();
};

}  // namespace Effects
