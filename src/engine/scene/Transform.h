#pragma once
// The placement of one scene object: local position, rotation and scale relative to its parent, and
// the world placement derived from the chain of parents. Every GameObject owns exactly one Transform;
// hold the object (std::shared_ptr / std::weak_ptr), not the transform, across frames.
//
// Composition is parent * translate * rotate * scale, so a child's world position is
// parent.TransformPoint(localPosition). World values are computed from the parent chain on each call.

#include <cstddef>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

class GameObject;

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // World placement.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale as far as a scale vector can express it: exact unless a rotated child sits in a
    // non-uniformly scaled parent (then the world matrix has a skew that no scale vector captures).
    Vector3 LossyScale() const;

    // Placement relative to the parent (the world, for a root object).
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = rotation.Normalized(); }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    // The object's axes in world space (unit length): local +x, +y and +z.
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    // Turns the object about a world-space axis through a world-space point: both its position and
    // its orientation rotate.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // Local space to world space and back. Points take position, rotation and scale into account;
    // directions only rotation. An axis scaled to zero maps back to 0 rather than to infinity.
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const {
        return Rotation().Inverse() * worldDirection;
    }

    // Local to world (column vectors: world = LocalToWorldMatrix() * local), for the renderer.
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // The parent's transform, or null for a root object.
    Transform* Parent() const;
    // Moves the object under another parent (null: to the root of its scene). With worldPositionStays
    // the world position, rotation and (as far as it can) scale are kept and the local values change;
    // without it the local values are kept and the object moves with its new parent. Throws
    // std::invalid_argument when the new parent is the object itself or one of its descendants, or
    // belongs to another scene; std::logic_error on a destroyed object or parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Makes the object its parent's first child (or the scene's first root): drawn before its siblings.
    // std::logic_error on a destroyed object.
    void SetAsFirstSibling();

    std::size_t ChildCount() const;
    // The i-th child in order (i < ChildCount()).
    Transform& Child(std::size_t index) const;

    GameObject& Owner() const { return *_owner; }

private:
    friend class GameObject;
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject* _owner;
    Vector3 _localPosition{};
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
};

}  // namespace Engine
