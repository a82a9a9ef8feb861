#pragma once
// A box in the object's local space, given by its centre and size, and so moved, rotated and scaled
// with the transform. A ray that starts inside the box does not hit it.

#include "engine/scene/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : _center(center), _size(size) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }

    std::optional<Intersection> Intersect(const Ray& ray, float maxDistance) const override;

private:
    Vector3 _center{};
    Vector3 _size = Vector3::One();
};

}  // namespace Engine
