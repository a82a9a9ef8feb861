/*
 * Derives world placement from local values by following the owners' parent links upwards on each
 * call. Nothing is cached, so a changed local value shows in the next read of the object or its
 * descendants. The world setters work in reverse, converting a world value into the parent's space
 * before storing it. SetParent combines both: it reads the world placement, relinks the object,
 * and writes the placement back against the new parent.
 */
#include "engine/scene/Transform.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// a / b per axis, 0 where b is 0: an object scaled to nothing has no finite local coordinates.
Vector3 DivideOrZero(Vector3 a, Vector3 b) {
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}

}  // namespace

// The hierarchy is stored in the GameObjects; the transform returned is a member of the parent
// object and lives no longer than it does.
Transform* Transform::Parent() const {
    GameObject* parent = _owner->_parent;
    return parent ? &parent->_transform : nullptr;
}

void Transform::SetAsFirstSibling() {
    GameObject& self = *_owner;
    if (self._destroying)
        throw std::logic_error("SetAsFirstSibling on destroyed object \"" + self.Name() + "\"");
    self.MoveToFront();
}

std::size_t Transform::ChildCount() const {
    return _owner->ChildCount();
}

Transform& Transform::Child(std::size_t index) const {
    return _owner->Child(index).Transform();
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // Each pass lifts the point one level: scale, then rotate, then translate. With local position
    // (10, 0, 0), scale 2 and no rotation, (1, 0, 0) becomes (12, 0, 0) in the parent's space.
    for (const Transform* t = this; t; t = t->Parent()) {
        point = t->_localPosition + t->_localRotation * Vector3::Scale(t->_localScale, point);
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Transform* parent = Parent();
    // The recursion undoes the outermost level first. Each level then reverses its own steps in
    // opposite order: translation, rotation, scale. For position 10 and scale 2, 12 maps back to
    // (12 - 10) / 2 = 1.
    const Vector3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    return DivideOrZero(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    // The object's own rotation and scale do not move its origin, so just the ancestors' placement
    // is applied.
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = _localRotation;
    // An ancestor's rotation goes on the left because it acts after those below it.
    for (const Transform* t = Parent(); t; t = t->Parent())
        rotation = t->_localRotation * rotation;
    return rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    rotation = rotation.Normalized();
    // World rotation is parent * local, hence local is the parent's inverse * world. Normalising
    // again removes the rounding error of the product.
    _localRotation = parent ? (parent->Rotation().Inverse() * rotation).Normalized() : rotation;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 matrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    for (const Transform* t = Parent(); t; t = t->Parent()) {
        matrix = Matrix4x4::TRS(t->_localPosition, t->_localRotation, t->_localScale) * matrix;
    }
    return matrix;
}

Vector3 Transform::LossyScale() const {
    if (Parent() == nullptr)
        return _localScale;
    // Undo the world rotation on the world matrix's axes; the diagonal that remains is the scale.
    const Matrix4x4 world = LocalToWorldMatrix();
    const Quaternion unrotate = Rotation().Inverse();
    // Each matrix column is the world image of one local axis. An unrotated child scaled (3, 1, 1)
    // in a parent scaled (2, 2, 2) yields (6, 2, 2); off-diagonal parts left by skew are dropped.
    const Vector3 x = unrotate * Vector3{world(0, 0), world(1, 0), world(2, 0)};
    const Vector3 y = unrotate * Vector3{world(0, 1), world(1, 1), world(2, 1)};
    const Vector3 z = unrotate * Vector3{world(0, 2), world(1, 2), world(2, 2)};
    return {x.x, y.y, z.z};
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back. The turn multiplies the rotation from
    // the left, which makes the axis a world axis rather than a local one.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *_owner;
    if (self._destroying)
        throw std::logic_error("SetParent on destroyed object \"" + self.Name() + "\"");
    GameObject* newParent = parent ? parent->_owner : nullptr;
    if (newParent == self._parent)
        return;
    if (newParent != nullptr) {
        if (newParent->_destroying) {
            throw std::logic_error("cannot move \"" + self.Name() + "\" under destroyed object \"" +
                                   newParent->Name() + "\"");
        }
        if (newParent->_scene != self._scene) {
            throw std::invalid_argument("cannot move \"" + self.Name() + "\" under \"" + newParent->Name() +
                                        "\", which belongs to another scene");
        }
        // Starts at the new parent itself, so moving an object under itself is caught as well. A
        // cycle would keep the loops over Parent() from ending.
        for (const GameObject* ancestor = newParent; ancestor; ancestor = ancestor->_parent) {
            if (ancestor == &self) {
                throw std::invalid_argument("cannot move \"" + self.Name() + "\" under \"" +
                                            newParent->Name() + "\", its own descendant");
            }
        }
    }

    // Read before Relink, because these values depend on the old chain of parents. All checks are
    // done by now, so a refused move changes nothing.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    self.Relink(newParent);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        if (parent != nullptr) {
            // The scale that gives the same lossy scale under the new parent; an axis the parent
            // flattens to zero cannot be kept and keeps its local value instead.
            const Vector3 parentScale = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. For a parent scale of
            // 0, DivideOrZero returns 0, which the selection below replaces with the old local
            // value.
            const Vector3 kept = DivideOrZero(worldScale, parentScale);
            _localScale = {parentScale.x != 0.0f ? kept.x : _localScale.x,
                           parentScale.y != 0.0f ? kept.y : _localScale.y,
                           parentScale.z != 0.0f ? kept.z : _localScale.z};
        } else {
            _localScale = worldScale;
        }
    }
    // RefreshActive can run hooks that give up the last other owner; this reference keeps the
    // object, and the transform inside it, alive until the call returns.
    std::shared_ptr<GameObject> keepAlive = self.shared_from_this();
    self.RefreshActive();
}

}  // namespace Engine
