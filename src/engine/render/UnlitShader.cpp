/*
 * Draws textured geometry without lighting, with the GPU state split by how often it changes.
 * Begin makes the program current and sets the camera matrix, so it comes before the other calls;
 * SetObject then places a mesh, and SetMaterial supplies its colours and texture.
 */
#include "engine/render/UnlitShader.h"

#include "engine/render/RenderState.h"

namespace Engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;

uniform mat4 u_ViewProjection;
uniform mat4 u_Model;

out vec2 v_Uv;

void main() {
    v_Uv = a_Uv;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;

in vec2 v_Uv;

uniform vec4 _Color;
uniform vec4 _Tint;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TilingOffset;

out vec4 o_Color;

void main() {
    o_Color = _Color * _Tint * texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw + _TilingOffset.xy);
}
)";

}  // namespace

UnlitShader::UnlitShader() : _program("unlit", kVertex, kFragment) {}

void UnlitShader::Begin(RenderState& state, const Matrix4x4& viewProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_ViewProjection", viewProjection);
    _program.Set("_MainTex", 0);
}

void UnlitShader::SetObject(const Matrix4x4& model) {
    _program.Set("u_Model", model);
}

void UnlitShader::SetMaterial(RenderState& state, const Material& material, unsigned int mainTexture,
                              unsigned int white) {
    // Uniforms keep their values between draws, so neutral values go in before the material's own
    // properties. Without them, a material that lacks _Tint would be drawn with the previous
    // one's.
    _program.Set("_Color", Color::White());
    _program.Set("_Tint", Color::White());
    _program.Set("_TilingOffset", Vector4{});
    _program.SetProperties(material);
    const Vector2 scale = material.MainTextureScale();
    const Vector2 offset = material.MainTextureOffset();
    // Scale goes in xy and offset in zw, as the fragment shader reads them: scale 2 and offset
    // 0.25 turn uv 0.5 into 1.25.
    _program.Set("_MainTex_ST", Vector4{scale.x, scale.y, offset.x, offset.y});
    state.BindTexture(0, mainTexture != 0 ? mainTexture : white);
}

}  // namespace Engine
