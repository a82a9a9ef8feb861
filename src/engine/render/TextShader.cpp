/*
 * Draws text quads from a glyph atlas: one transform places the vertices, and the fragment stage
 * multiplies the vertex alpha by the glyph coverage. Begin makes the program current and sets its
 * uniforms, so it comes before the draws; SetAtlas then switches atlases without repeating it.
 */
#include "engine/render/TextShader.h"

#include "engine/render/GlyphShading.h"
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

// After the glyph coverage (GlyphShading::FragmentSource).
const char* kFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;

uniform sampler2D u_Atlas;

out vec4 o_Color;

void main() {
    o_Color = vec4(v_Color.rgb, v_Color.a * GlyphCoverage(texture(u_Atlas, v_Uv).r));
}
)";

}  // namespace

// The string behind c_str() lasts until the constructor call ends, by which time GL has its own
// copy of the source.
TextShader::TextShader() : _program("text", kVertex, GlyphShading::FragmentSource(kFragment).c_str()) {}

void TextShader::Begin(RenderState& state, const Matrix4x4& transform) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Transform", transform);
    GlyphShading::SetUniforms(_program, "u_Atlas");
}

void TextShader::SetAtlas(RenderState& state, unsigned int atlasTexture) {
    state.BindTexture(0, atlasTexture);
}

}  // namespace Engine
