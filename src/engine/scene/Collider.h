#pragma once
// The base of components that rays can hit. Physics::Raycast asks every enabled collider on an
// active object for its nearest hit; a new shape only has to answer Intersect.

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"

namespace Engine {

class Collider : public Component {
public:
    struct Intersection {
        float distance;
        Vector3 normal;  // unit, facing the ray's origin
    };

    // The nearest point where the ray enters the shape at a distance in [0, maxDistance], if any.
    virtual std::optional<Intersection> Intersect(const Ray& ray, float maxDistance) const = 0;
};

}  // namespace Engine
