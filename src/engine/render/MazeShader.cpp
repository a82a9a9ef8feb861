/*
 * Draws a line of segments by measuring, for each pixel, the distance to the segments its quad
 * names. Begin selects the program and sets the projection, then SetMaterial uploads the look and
 * the points. Vertices carry the segment range, so a pixel loops over a few segments rather than
 * the full array.
 */
#include "engine/render/MazeShader.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/render/Material.h"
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
out vec2 v_Maze;
out float v_Across;
flat out ivec2 v_Range;

void main() {
    v_Color = a_Color;
    v_Maze = a_Extra.xy;
    v_Across = a_Extra.w;
    v_Range = ivec2(a_Uv + vec2(0.5));
    gl_Position = u_Projection * vec4(a_Position, 1.0);
}
)";

// With _ColoredTill at 2.5, segments 0 and 1 count as painted whole, segment 2 over its first half
// and segment 3 not at all. Dividing paintCover by cover keeps a painted line fully painted along
// its soft edge, where both values drop together. With _FadeArea at 0.1 the strip is invisible up
// to 0.1 from either end and full from 0.2.
const char* kFragment = R"(#version 300 es
precision highp float;

in vec4 v_Color;
in vec2 v_Maze;
in float v_Across;
flat in ivec2 v_Range;

uniform vec4 _Points[32];
uniform float _Thickness;
uniform float _Crispness;
uniform float _ColoredTill;
uniform float _FadeArea;
uniform vec4 _Color;
uniform vec4 _PaintedColor;

out vec4 o_Color;

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float length2 = dot(ab, ab);
    float t = length2 > 0.0 ? clamp(dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return length(p - (a + ab * t));
}

void main() {
    float nearest = 1e9;
    float painted = 1e9;
    for (int i = v_Range.x; i <= v_Range.y; ++i) {
        vec4 s = _Points[i];
        float d = SegmentDistance(v_Maze, s.xy, s.zw);
        nearest = min(nearest, d);
        float fill = clamp(_ColoredTill - float(i), 0.0, 1.0);
        if (fill >= 1.0)
            painted = min(painted, d);
        else if (fill > 0.0)
            painted = min(painted, SegmentDistance(v_Maze, s.xy, mix(s.xy, s.zw, fill)));
    }
    // One screen pixel in maze units, so the edge is smooth at every scale.
    float pixel = length(fwidth(v_Maze)) * 0.7071;
    float soft = max(_Crispness, 0.0) + pixel;
    float cover = 1.0 - smoothstep(_Thickness - soft * 0.5, _Thickness + soft * 0.5, nearest);
    float paintCover = 1.0 - smoothstep(_Thickness - soft * 0.5, _Thickness + soft * 0.5, painted);
    float paint = cover > 0.0 ? clamp(paintCover / cover, 0.0, 1.0) : 0.0;
    vec4 color = mix(_Color, _PaintedColor, paint);
    float fade = 1.0;
    if (_FadeArea > 0.0) {
        float edge = min(v_Across, 1.0 - v_Across);
        fade = smoothstep(_FadeArea, 2.0 * _FadeArea, edge);
    }
    o_Color = vec4(color.rgb, color.a * cover * fade) * v_Color;
}
)";

}  // namespace

MazeShader::MazeShader() : _program("maze", kVertex, kFragment) {}

void MazeShader::Begin(RenderState& state, const Matrix4x4& screenProjection) {
    state.UseProgram(_program.Handle());
    _program.Set("u_Projection", screenProjection);
}

// Absent floats upload as 0 and absent colours as white, so these six do not carry over from the
// previous material.
void MazeShader::SetMaterial(const Material& material) {
    _program.Set("_Thickness", material.GetFloat("_Thickness"));
    _program.Set("_Crispness", material.GetFloat("_Crispness"));
    _program.Set("_ColoredTill", material.GetFloat("_ColoredTill"));
    _program.Set("_FadeArea", material.GetFloat("_FadeArea"));
    _program.Set("_Color", material.MainColor());
    _program.Set("_PaintedColor", material.GetColor("_PaintedColor"));
    // Points past kSegments are cut off, as the shader array holds 32. Without points the array is
    // not written.
    if (const std::vector<Vector4>* points = material.GetVectorArray("_Points"); points && !points->empty())
        _program.SetArray("_Points",
                          std::span(points->data(), std::min<std::size_t>(points->size(), kSegments)));
}

}  // namespace Engine
