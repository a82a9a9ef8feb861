#pragma once
// An effect made of particle systems (bursts, sparkles, confetti): playing starts each system's
// emission afresh, stopping clears every particle, fading stops the emission and lets the particles
// alive finish their lives before the effect ends. It plays while any system emits or has particles,
// and loops when any system loops. Tints reach it through EffectApplier.

#include <memory>
#include <vector>

#include "engine/render/ParticleSystem.h"

#include "game/effects/EffectPlayer.h"

namespace Effects {

class ParticlePlayer : public EffectPlayer {
public:
    // The systems the player drives, each on its own object or a descendant (weak: the objects own
    // them). When SetUp finds the list empty it takes every system below the object.
    std::vector<std::weak_ptr<Engine::ParticleSystem>> particles;

    // The systems that still exist.
    std::vector<std::shared_ptr<Engine::ParticleSystem>> Particles() const;

    void SetUp() override;
    void Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) override;
    void Stop() override;
    void Fade() override;
    bool IsPlaying() const override;
    bool IsLooping() const override;

protected:
    // Checks once per frame whether any particle is left; stops the player when none is.
    Engine::Task<> FadeTask(Engine::CancellationToken token) override;

private:
    bool AnyAlive() const;
};

}  // namespace Effects
