#pragma once
// Ray casts against the colliders of a scene. Objects that are not active in the hierarchy and
// disabled colliders are skipped; hits are ordered nearest first.

#include <limits>
#include <optional>
#include <vector>

#include "engine/scene/Ray.h"
#include "engine/scene/RaycastHit.h"

namespace Engine {

class Scene;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance, if any.
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray,
                                             float maxDistance = kInfinity);
    // Every collider's nearest hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Scene& scene, const Ray& ray,
                                              float maxDistance = kInfinity);
};

}  // namespace Engine
