/*
 * Draws screen rectangles with rounded, smoothed corners. The shape travels in the vertices and
 * the fragment stage works out coverage from it, so Begin sets only the projection and no texture
 * is needed.
 */
#include "engine/render/UiShader.h"

#include "engine/render/RenderState.h"

namespace Engine {

namespace {

// The first texture coordinate carries the corner radius. Half size and radius are passed flat, so
// all vertices of a rectangle should hold the same values.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Extra;

uniform mat4 u_Projection;

out vec4 v_Color;
out vec2 v_Local;
flat out vec3 v_Shape;

void main() {
    v_Color = a_Color;
    v_Local = a_Extra.xy;
    v_Shape = vec3(a_Extra.zw, a_Uv.x);
    gl_Position = u_Projection * vec4(a_Position, 1.0);
}
)";

// With half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12), distance 0 and
// coverage 0.5.
const char* kFragment = R"(#version 300 es
precision highp float;

in vec4 v_Color;
in vec2 v_Local;
flat in vec3 v_Shape;

out vec4 o_Color;

void main() {
    vec2 halfSize = v_Shape.xy;
    float radius = min(v_Shape.z, min(halfSize.x, halfSize.y));
    // Signed distance to the rounded rectangle, negative inside.
    vec2 q = abs(v_Local) - halfSize + vec2(radius);
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
}
)";

}  // namespace

UiShader::UiShader() : _program("ui", kVertex, kFragment) {}

void UiShader::Begin(RenderState& state, const Matrix4x4& screenProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Projection", screenProjection);
}

}  // namespace Engine
