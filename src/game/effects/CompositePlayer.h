#pragma once
// An effect made of other effects (particles with a sound, several bursts): the players on the objects
// below it. Playing places the composite and plays every part where it stands inside the composite;
// stopping and fading reach every part, and a fade ends once no part plays any more. It plays while
// any part plays and loops when any part loops.

#include <memory>
#include <vector>

#include "game/effects/EffectPlayer.h"

namespace Effects {

class CompositePlayer : public EffectPlayer {
public:
    // The parts (weak: their objects own them). SetUp collects the players of the objects below.
    std::vector<std::weak_ptr<EffectPlayer>> effects;

    // The parts that still exist.
    std::vector<std::shared_ptr<EffectPlayer>> Parts() const;

    void SetUp() override;
    void Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) override;
    void Stop() override;
    void Fade() override;
    bool IsPlaying() const override;
    bool IsLooping() const override;

protected:
    // Stops the composite once no part plays.
    Engine::Task<> FadeTask(Engine::CancellationToken token) override;
};

}  // namespace Effects
