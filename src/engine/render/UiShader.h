#pragma once
// The shader of filled screen-space shapes: SpriteVertex quads in pixels whose `extra` carries the
// shape (x, y: the point's offset from the rectangle's centre in pixels; z, w: the half size; the uv's
// x: the corner radius), cut into a rounded rectangle with an edge smoothed over one pixel.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class UiShader {
public:
    UiShader();

    void Begin(RenderState& state, const Matrix4x4& screenProjection);

private:
    ShaderProgram _program;
};

}  // namespace Engine
