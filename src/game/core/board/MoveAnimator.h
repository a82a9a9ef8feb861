#pragma once
// The animated model of a movable entity: adds its own part (a bend of the rig, say) to each step's
// move sequence, takes the material the entity is drawn with, and resets its rig to the rest pose.

#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class MeshRenderer;
}

namespace CoreMechanic::Entities {

class MoveAnimator : public Engine::Component {
public:
    // The renderer of the model; none for a model without one.
    virtual Engine::MeshRenderer* Renderer() const { return nullptr; }
    // Called by MovableEntity::Step after the move was appended to `sequence`.
    virtual void Animate(Engine::Sequence& sequence, Engine::Vector3 nextPosition) = 0;
    virtual void SetMaterial(const std::shared_ptr<Engine::Material>& material) = 0;
    virtual void ResetRig() = 0;
};

}  // namespace CoreMechanic::Entities
