/*
 * Both queries share one walk: CastAll tests the active, enabled colliders under each root against
 * the ray and passes every hit to a callback, which either keeps the nearest or collects them all.
 */
#include "engine/scene/Physics.h"

#include <algorithm>

#include "engine/scene/Collider.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

template <typename OnHit>
void CastAll(const Scene& scene, const Ray& ray, float maxDistance, OnHit&& onHit) {
    for (const auto& root : scene.RootObjects()) {
        for (const auto& collider : root->GetComponentsInChildren<Collider>()) {
            if (!collider->IsActiveAndEnabled())
                continue;
            if (auto intersection = collider->Intersect(ray, maxDistance)) {
                onHit(RaycastHit{ray.GetPoint(intersection->distance), intersection->normal,
                                 intersection->distance, collider});
            }
        }
    }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> nearest;
    CastAll(scene, ray, maxDistance, [&nearest](RaycastHit hit) {
        // The strict comparison leaves the hit met first in the walk in place when two distances
        // are equal.
        if (!nearest || hit.distance < nearest->distance)
            nearest = std::move(hit);
    });
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Scene& scene, const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    CastAll(scene, ray, maxDistance, [&hits](RaycastHit hit) { hits.push_back(std::move(hit)); });
    // A stable sort keeps walk order among equal distances, so the first entry is the hit that
    // Raycast would return.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Engine
