#pragma once
// A half-line in world space: an origin and a unit direction. Cameras make rays from screen points;
// Physics::Raycast follows them into the scene's colliders.

#include "engine/core/Vector.h"

namespace Engine {

struct Ray {
    Vector3 origin{};
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    // The direction is normalised.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
