#include "engine/render/TextShader.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderState.h"

namespace Engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;

uniform mat4 u_Transform;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_Transform * vec4(a_Position, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;

in vec2 v_Uv;
in vec4 v_Color;

uniform sampler2D u_Atlas;
uniform float u_Edge;

out vec4 o_Color;

void main() {
    float distance = texture(u_Atlas, v_Uv).r;
    float smoothing = max(fwidth(distance) * 0.75, 1e-3);
    float coverage = smoothstep(u_Edge - smoothing, u_Edge + smoothing, distance);
    o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
}
)";

}  // namespace

TextShader::TextShader() : _program("text", kVertex, kFragment) {}

void TextShader::Begin(RenderState& state, const Matrix4x4& transform) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Transform", transform);
    _program.Set("u_Atlas", 0);
    _program.Set("u_Edge", static_cast<float>(FontAtlas::kOnEdge) / 255.0f);
}

void TextShader::SetAtlas(RenderState& state, unsigned int atlasTexture) {
    state.BindTexture(0, atlasTexture);
}

}  // namespace Engine
