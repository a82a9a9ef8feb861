/*
 * Finds where a ray meets an infinite plane.
 */
#include "engine/scene/PlaneCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

std::optional<Collider::Intersection> PlaneCollider::Intersect(const Ray& ray, float maxDistance) const {
    const Engine::Transform& transform = Transform();
    const Vector3 normal = transform.Up();
    const float facing = Vector3::Dot(normal, ray.direction);
    if (std::fabs(facing) < 1e-6f)
        return std::nullopt;  // parallel to the plane
    // A plane at height 0 and a ray going straight down from height 5 give facing -1 and distance
    // (0 - 5) / -1 = 5.
    const float distance = Vector3::Dot(normal, transform.Position() - ray.origin) / facing;
    // Written as a negated range so that NaN is rejected too.
    if (!(distance >= 0.0f && distance <= maxDistance))
        return std::nullopt;
    return Intersection{distance, facing < 0 ? normal : -normal};
}

}  // namespace Engine
