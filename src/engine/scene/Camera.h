#pragma once
// The camera component: where the scene is seen from (its object's position and rotation; scale is
// ignored) and how it is projected. y is up and the camera looks along its local +z, so a camera at
// (0, 10, -10) with Euler(45, 0, 0) looks down at the origin.
//
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right; screen points are
// pixels with the same origin and y growing upwards. The view matrix follows the OpenGL habit (view
// space looks along -z) so that ProjectionMatrix() * ViewMatrix() is the renderer's clip transform.
// The aspect is not read from any window: whoever owns the screen sets it.

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"

namespace Engine {

class Camera : public Component {
public:
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Width divided by height.
    float Aspect() const { return _aspect; }
    void SetAspect(float aspect) { _aspect = aspect; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the height of the view in world units (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }

    // World space to view space.
    Matrix4x4 ViewMatrix() const;
    // View space to OpenGL clip space.
    Matrix4x4 ProjectionMatrix() const;

    // The ray from the near plane through a viewport point (its z is ignored).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector2 pixel, Vector2 screenSize) const;
    // x and y in viewport units; z is the distance in front of the camera along its forward axis
    // (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    float _fieldOfView = 60.0f;
    float _aspect = 1.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
};

}  // namespace Engine
