/*
 * Draws textured particles tinted by vertex colour; call Begin first, then SetTexture before
 * drawing with each texture.
 */
#include "engine/render/ParticleShader.h"

#include "engine/render/RenderState.h"

namespace Engine {

namespace {

// The version directive must open the source, so it follows the raw string's bracket directly.
// Positions get no model matrix, so they must already be in world space.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;

uniform mat4 u_ViewProjection;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;

in vec2 v_Uv;
in vec4 v_Color;

uniform sampler2D u_Texture;

out vec4 o_Color;

void main() {
    o_Color = v_Color * texture(u_Texture, v_Uv);
}
)";

}  // namespace

ParticleShader::ParticleShader() : _program("particles", kVertex, kFragment) {}

void ParticleShader::Begin(RenderState& state, const Matrix4x4& viewProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_ViewProjection", viewProjection);
    // The sampler reads unit 0, the unit SetTexture binds to.
    _program.Set("u_Texture", 0);
}

void ParticleShader::SetTexture(RenderState& state, unsigned int texture) {
    state.BindTexture(0, texture);
}

}  // namespace Engine
