#include "engine/scene/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/Transform.h"

namespace Engine {

std::optional<Collider::Intersection> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
    const Matrix4x4 toWorld = Transform().LocalToWorldMatrix();
    // A box scaled flat (a block shown or hidden by a scale tween at zero) has no inside to hit.
    if (std::fabs(toWorld.Determinant()) < 1e-12f)
        return std::nullopt;
    const Matrix4x4 toLocal = toWorld.Inverse();
    // An affine map keeps the ray parameter: t along the local ray is t along the world ray.
    const Vector3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 localDirection = toLocal.MultiplyVector(ray.direction);
    const float o[3] = {localOrigin.x, localOrigin.y, localOrigin.z};
    const float d[3] = {localDirection.x, localDirection.y, localDirection.z};
    const Vector3 low = _center - _size * 0.5f;
    const Vector3 high = _center + _size * 0.5f;
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};

    // Slabs: the ray is inside the box between the latest entry and the earliest exit.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return std::nullopt;
            continue;
        }
        float near = (lo[axis] - o[axis]) / d[axis];
        float far = (hi[axis] - o[axis]) / d[axis];
        float sign = -1;  // entering through the low face: its outward normal points down the axis
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, far);
    }
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance)
        return std::nullopt;

    // Face normals map to world space by the inverse transpose.
    Vector3 localNormal{};
    (enterAxis == 0 ? localNormal.x : enterAxis == 1 ? localNormal.y : localNormal.z) = enterSign;
    const Vector3 normal = toLocal.Transposed().MultiplyVector(localNormal).Normalized();
    return Intersection{enter, normal};
}

}  // namespace Engine
