#pragma once
// An entity that slides with every swipe (blocks, keys, moving walls, the sticky boss). The swipe engine
// changes its cell at once and calls Step once per cell; Step shows the move as a linear slide of the
// scene object plus the model's own animation, over the step's time.

#include <memory>

#include "engine/core/Vector.h"
#include "engine/tween/Sequence.h"

#include "game/core/board/Entity.h"
#include "game/core/board/MoveAnimator.h"

namespace CoreMechanic::Entities {

class MovableEntity : public Entity {
public:
    bool IsMovable() const override { return true; }
    bool IsFrozen() const override { return false; }

    // Kills the running move where it stands, then plays a new sequence: a linear move of the object's
    // world position to nextPosition over moveTime, with the model's step animation joined to it.
    virtual void Step(Engine::Vector3 nextPosition, float moveTime);

    // The animated model (a child object's MoveAnimator), or null for a piece without one.
    MoveAnimator* Model() const { return model.get(); }
    // The running move sequence (inactive when none runs).
    const Engine::Sequence& MoveTween() const { return _moveTween; }

    std::shared_ptr<MoveAnimator> model;

private:
    Engine::Sequence _moveTween;
};

}  // namespace CoreMechanic::Entities
