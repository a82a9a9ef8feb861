/*
 * Builds the GLSL program that draws canvas batches: one vertex shader shared by the fragment
 * variants, which differ only in a preprocessor define. Outside Images, a value carried by each
 * vertex picks between a rounded box, computed as a distance, and the variant's other kind of
 * quad. Begin comes before a batch's draw calls, since it puts the program in use and sets its
 * uniforms; SetTexture then supplies what is sampled.
 */
#include "engine/render/CanvasShader.h"

#include <string>

#include "engine/render/GlyphShading.h"
#include "engine/render/RenderState.h"

namespace Engine {

namespace {

// a_Extra.z is both the half width and the mode: negative marks a quad that is not a shape, and
// for shapes a_Uv.x carries the corner radius. With half size (50, 20) and radius 30, the radius
// is cut to 20; the point (0, 20) gives q = (-30, 20) and distance 20 + 0 - 20 = 0, so an edge
// pixel keeps half its alpha.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Extra;

uniform mat4 u_Projection;

out vec4 v_Color;
out vec2 v_Uv;
out vec2 v_Local;
flat out vec4 v_Shape;

void main() {
    v_Color = a_Color;
    v_Uv = a_Uv;
    v_Local = a_Extra.xy;
    v_Shape = vec4(a_Extra.zw, a_Uv.x, a_Extra.z);
    gl_Position = u_Projection * vec4(a_Position, 1.0);
}
)";

// After the glyph coverage (GlyphShading::FragmentSource) and the variant's defines.
const char* kFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_Local;
flat in vec4 v_Shape;

uniform sampler2D u_Texture;

out vec4 o_Color;

void main() {
#if defined(IMAGES)
    o_Color = v_Color * texture(u_Texture, v_Uv);
#else
    float mode = v_Shape.w;
    if (mode >= 0.0) {
        vec2 halfSize = v_Shape.xy;
        float radius = min(v_Shape.z, min(halfSize.x, halfSize.y));
        vec2 q = abs(v_Local) - halfSize + vec2(radius);
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        o_Color = vec4(v_Color.rgb, v_Color.a * clamp(0.5 - distance, 0.0, 1.0));
    } else {
#if defined(GLYPHS)
        o_Color = vec4(v_Color.rgb, v_Color.a * GlyphCoverage(texture(u_Texture, v_Uv).r));
#elif defined(TEXTURES)
        o_Color = v_Color * texture(u_Texture, v_Uv);
#else
        o_Color = v_Color;
#endif
    }
#endif
}
)";

// The define must precede kFragment, because its #if tests are resolved as the source is read from
// top to bottom.
std::string FragmentFor(CanvasShader::Variant variant) {
    switch (variant) {
        case CanvasShader::Variant::Shapes:
            return GlyphShading::FragmentSource(kFragment);
        case CanvasShader::Variant::Glyphs:
            return GlyphShading::FragmentSource(std::string("#define GLYPHS 1\n") + kFragment);
        case CanvasShader::Variant::Textures:
            return GlyphShading::FragmentSource(std::string("#define TEXTURES 1\n") + kFragment);
        case CanvasShader::Variant::Images:
            return GlyphShading::FragmentSource(std::string("#define IMAGES 1\n") + kFragment);
    }
    return GlyphShading::FragmentSource(kFragment);
}

const char* NameOf(CanvasShader::Variant variant) {
    switch (variant) {
        case CanvasShader::Variant::Shapes:
            return "canvas shapes";
        case CanvasShader::Variant::Glyphs:
            return "canvas glyphs";
        case CanvasShader::Variant::Textures:
            return "canvas textures";
        case CanvasShader::Variant::Images:
            return "canvas images";
    }
    return "canvas";
}

}  // namespace

// The string from FragmentFor is a temporary, so its c_str() is valid only until the ShaderProgram
// constructor returns.
CanvasShader::CanvasShader(Variant variant)
    : _program(NameOf(variant), kVertex, FragmentFor(variant).c_str()) {}

void CanvasShader::Begin(RenderState& state, const Matrix4x4& screenProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Projection", screenProjection);
    GlyphShading::SetUniforms(_program, "u_Texture");
}

void CanvasShader::SetTexture(RenderState& state, unsigned int texture) {
    state.BindTexture(0, texture);
}

}  // namespace Engine
