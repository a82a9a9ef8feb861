#pragma once
// An infinite plane through the object's world position with the object's up (local +y) as its
// normal: the ground that taps on the board are cast against. Both sides can be hit.

#include "engine/scene/Collider.h"

namespace Engine {

class PlaneCollider : public Collider {
public:
    std::optional<Intersection> Intersect(const Ray& ray, float maxDistance) const override;
};

}  // namespace Engine
