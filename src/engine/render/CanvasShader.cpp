#include "engine/render/CanvasShader.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderState.h"

namespace Engine {

namespace {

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

const char* kFragment = R"(#version 300 es
precision highp float;

in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_Local;
flat in vec4 v_Shape;

uniform sampler2D u_Texture;
uniform float u_Edge;

out vec4 o_Color;

void main() {
    float mode = v_Shape.w;
    if (mode >= 0.0) {
        vec2 halfSize = v_Shape.xy;
        float radius = min(v_Shape.z, min(halfSize.x, halfSize.y));
        vec2 q = abs(v_Local) - halfSize + vec2(radius);
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        o_Color = vec4(v_Color.rgb, v_Color.a * clamp(0.5 - distance, 0.0, 1.0));
    } else if (mode > -1.5) {
        float distance = texture(u_Texture, v_Uv).r;
        float smoothing = max(fwidth(distance) * 0.75, 1e-3);
        float coverage = smoothstep(u_Edge - smoothing, u_Edge + smoothing, distance);
        o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
    } else {
        o_Color = v_Color * texture(u_Texture, v_Uv);
    }
}
)";

}  // namespace

CanvasShader::CanvasShader() : _program("canvas", kVertex, kFragment) {}

void CanvasShader::Begin(RenderState& state, const Matrix4x4& screenProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Projection", screenProjection);
    _program.Set("u_Texture", 0);
    _program.Set("u_Edge", static_cast<float>(FontAtlas::kOnEdge) / 255.0f);
}

void CanvasShader::SetTexture(RenderState& state, unsigned int texture) {
    state.BindTexture(0, texture);
}

}  // namespace Engine
