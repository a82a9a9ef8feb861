#include "engine/render/GlyphShading.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/ShaderProgram.h"

namespace Engine::GlyphShading {

namespace {

// The version, the precision and the coverage, before the body of each shader.
const char* kPrelude = R"(#version 300 es
precision highp float;

uniform float u_Edge;

float GlyphCoverage(float distance) {
    float smoothing = max(fwidth(distance) * 0.75, 1e-3);
    return smoothstep(u_Edge - smoothing, u_Edge + smoothing, distance);
}
)";

}  // namespace

std::string FragmentSource(std::string_view body) {
    return std::string(kPrelude) + std::string(body);
}

void SetUniforms(ShaderProgram& program, std::string_view sampler) {
    program.Set(sampler, 0);
    program.Set("u_Edge", static_cast<float>(FontAtlas::kOnEdge) / 255.0f);
}

}  // namespace Engine::GlyphShading
