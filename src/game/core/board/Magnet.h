#pragma once
// A magnet: lets every mover in and is used up by whatever enters it. Entering stops its idle particles
// and plays its burst; the kill hides its model at once, while its own object (with the burst) stays.

#include <memory>

#include "engine/scene/GameObject.h"

#include "game/core/board/Entity.h"
#include "game/core/board/ParticleEmitter.h"

namespace CoreMechanic::Entities {

class Magnet : public Entity {
public:
    EntityTypes Type() const override { return EntityTypes::Magnet; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::None; }
    // Any penetrator: idle particles off (with their children), burst on; Freeze + KillPenetrated.
    PenetrationStrategy OnPenetrated(Entity& penetrator) override;
    // Deactivates the model; the magnet's object is not destroyed.
    void Kill() override;

    std::shared_ptr<Engine::GameObject> model;  // a child object: the visible magnet
    std::shared_ptr<ParticleEmitter> idleParticles;
    std::shared_ptr<ParticleEmitter> activeParticles;
};

}  // namespace CoreMechanic::Entities
