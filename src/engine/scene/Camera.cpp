/*
 * Converts between world space and the viewport in both directions, from the transform's pose and
 * the lens fields. The matrices are rebuilt on each call, so a moved camera needs no update step.
 * Picking rays are built directly from the lens fields, without inverting a matrix.
 */
#include "engine/scene/Camera.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Transform.h"

namespace Engine {

Matrix4x4 Camera::ViewMatrix() const {
    const Engine::Transform& transform = Transform();
    // Into the camera's own frame, then mirror z: the camera looks along local +z, view space along -z.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(transform.Rotation().Inverse()) *
           Matrix4x4::Translate(-transform.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        const float halfWidth = _orthographicSize * _aspect;
        return Matrix4x4::Orthographic(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize, _near,
                                       _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, _aspect, _near, _far);
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Engine::Transform& transform = Transform();
    const Quaternion rotation = transform.Rotation();
    const Vector3 position = transform.Position();
    const float x = viewport.x * 2.0f - 1.0f;
    const float y = viewport.y * 2.0f - 1.0f;
    if (_orthographic) {
        const Vector3 local{x * _orthographicSize * _aspect, y * _orthographicSize, _near};
        return Ray(position + rotation * local, rotation * Vector3::Forward());
    }
    // Dividing by 360 halves the angle and converts it to radians: 60 degrees gives tan 30, about
    // 0.577.
    const float tanHalf = std::tan(_fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const Vector3 local{x * tanHalf * _aspect, y * tanHalf, 1.0f};
    // The local direction has z = 1, so scaling it by _near puts the origin exactly on the near
    // plane.
    return Ray(position + rotation * (local * _near), rotation * local);
}

Ray Camera::ScreenPointToRay(Vector2 pixel, Vector2 screenSize) const {
    return ViewportPointToRay({pixel.x / screenSize.x, pixel.y / screenSize.y, 0.0f});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // Depth comes from view space, negated to undo the mirrored z. Under perspective, w is
    // negative behind the camera and flips x and y, so check z before using them.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

}  // namespace Engine
