#pragma once
// One bone of a piece's animation rig: its transform, how far it bends per cell slid and at most
// (set with the model), and its rest and current angles (set at run time). Angles are Euler degrees;
// only the x components take part in the bend.

#include <memory>

#include "engine/core/Vector.h"

namespace Engine {
class GameObject;
}

namespace CoreMechanic::Entities {

struct Bone {
    std::weak_ptr<Engine::GameObject> bone;
    Engine::Vector3 anglePerCell;
    Engine::Vector3 maxAngle;
    Engine::Vector3 defaultAngle;
    Engine::Vector3 currentAngle;
};

}  // namespace CoreMechanic::Entities
