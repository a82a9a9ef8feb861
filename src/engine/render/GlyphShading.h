#pragma once
// What the shaders that draw the distance-field glyphs of a FontAtlas share (TextShader, and
// CanvasShader for the UI's text and icons): the GLSL of a glyph's coverage and the uniforms it reads,
// in one place, so a glyph's edge looks the same in the world, on the screen and in the UI.

#include <string>
#include <string_view>

namespace Engine {

class ShaderProgram;

namespace GlyphShading {

// The whole source of a fragment shader that draws glyphs: the GLSL ES 3.00 version and precision
// statements, then `uniform float u_Edge;` and `float GlyphCoverage(float distance)` (how much of
// the fragment a glyph covers given the distance sampled from its atlas, smoothed over about one
// pixel whatever the glyph's size on screen), then `body`.
std::string FragmentSource(std::string_view body);

// With the program in use: its atlas sampler (`sampler`) on texture unit 0, and the distance at which
// FontAtlas put a glyph's edge.
void SetUniforms(ShaderProgram& program, std::string_view sampler);

}  // namespace GlyphShading

}  // namespace Engine
