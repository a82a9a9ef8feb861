#pragma once
// What a ray cast found: where, how far along the ray, the surface normal there and which collider.

#include <memory>

#include "engine/core/Vector.h"

namespace Engine {

class Collider;

struct RaycastHit {
    Vector3 point{};
    // Unit normal of the surface that was hit, facing the ray's origin.
    Vector3 normal{};
    // Distance from the ray's origin along its (unit) direction.
    float distance = 0;
    // Keeps the collider's object alive while the hit is held.
    std::shared_ptr<Collider> collider;
};

}  // namespace Engine
