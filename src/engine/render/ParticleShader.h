#pragma once
// The shader of particles and trails: SpriteVertex quads and strips, already facing the camera,
// sampling one texture tinted by the vertex colour. Blending (alpha or additive) is set by the caller.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class ParticleShader {
public:
    ParticleShader();

    void Begin(RenderState& state, const Matrix4x4& viewProjection);
    void SetTexture(RenderState& state, unsigned int texture);

private:
    ShaderProgram _program;
};

}  // namespace Engine
