/*
 * Builds one GLSL program per set of features and feeds it the uniforms and textures of lit
 * objects. FeaturesFor picks the feature bits for a material, and the constructor turns them into
 * defines ahead of a shared fragment body. Begin has to come first in a frame, since it selects
 * the program the other setters write to; SetMaterial and SetObject then follow for what is drawn.
 * Uniforms keep their values between draws, so each setter writes its whole group again.
 */
#include "engine/render/LitShader.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/RenderState.h"

namespace Engine {

namespace {

// Skin goes through the bones in order, each one taking over from the result so far, so pivots are
// expected from the lowest up. With a pivot at 1.0 and a band of 0.2, a vertex at height 0.8 keeps
// the earlier matrix, one at 1.0 gets half of each, and one at 1.2 follows the bone fully. The
// weight uses the height before the outline push, so the outline bends just like the surface under
// it.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;

uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_Bones[4];
uniform float u_BoneHeights[4];
uniform float u_BoneBands[4];
uniform int u_BoneCount;
uniform float u_OutlineWidth;

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_Uv;

// Below the lowest pivot a vertex stays put; across each pivot it blends into that pivot's bone.
mat4 Skin(float height) {
    mat4 skin = mat4(1.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_BoneCount)
            break;
        float weight = smoothstep(u_BoneHeights[i] - u_BoneBands[i], u_BoneHeights[i] + u_BoneBands[i], height);
        skin = skin * (1.0 - weight) + u_Bones[i] * weight;
    }
    return skin;
}

void main() {
    // The outline pass pushes the back faces out along the normals.
    vec3 position = a_Position + a_Normal * u_OutlineWidth;
    vec3 normal = a_Normal;
    if (u_BoneCount > 0) {
        // Bones bend by rotations, so their upper 3x3 carries normals well enough.
        mat4 skin = Skin(a_Position.y);
        position = (skin * vec4(position, 1.0)).xyz;
        normal = mat3(skin) * normal;
    }
    vec4 world = u_Model * vec4(position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * normal;
    v_Uv = a_Uv;
    gl_Position = u_ViewProjection * world;
}
)";

// After the variant's defines (LitShader::Feature).
const char* kFragment = R"(
precision highp float;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_Uv;

uniform vec4 _Color;
uniform vec4 _Tint;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TilingOffset;
uniform float _TileOpacity;
uniform sampler2D _AddTex;
uniform vec4 _AddTex_ST;
uniform sampler2D _MaskTex;
uniform vec4 _UnpaintedColor;
uniform float _ShineCoord;

uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform float u_Rim;
uniform vec4 u_OutlineColor;

out vec4 o_Color;

void main() {
#if defined(OUTLINE)
    o_Color = vec4(u_OutlineColor.rgb, 1.0);
#else
    vec4 surface = _Color * _Tint;
#if defined(TILED)
    vec4 texel = texture(_MainTex, v_Uv * _MainTex_ST.xy + _MainTex_ST.zw + _TilingOffset.xy);
    vec3 pattern = mix(vec3(1.0), texel.rgb, _TileOpacity);
    surface.a *= mix(1.0, texel.a, _TileOpacity);
#endif
#if defined(MASKED)
    vec4 paint = texture(_MaskTex, v_Uv);
    surface.rgb = mix(_UnpaintedColor.rgb, paint.rgb, paint.a);
#endif
#if defined(TILED)
    surface.rgb *= pattern;
#endif
#if defined(DETAIL)
    vec4 detail = texture(_AddTex, v_Uv * _AddTex_ST.xy + _AddTex_ST.zw);
    surface.rgb += detail.rgb * detail.a;
#endif

    vec3 normal = normalize(v_Normal);
    vec3 toLight = normalize(u_LightDirection);
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    // Wrapped diffuse keeps the sides facing away from the light from going flat.
    float diffuse = clamp((dot(normal, toLight) + 0.35) / 1.35, 0.0, 1.0);
    float rim = pow(1.0 - clamp(dot(normal, toEye), 0.0, 1.0), 3.0) * u_Rim;
    vec3 lit = surface.rgb * (u_Ambient + u_LightColor * diffuse) + vec3(rim);
#if defined(SHINE)
    float band = (v_WorldPosition.x + v_WorldPosition.z - _ShineCoord) / 0.35;
    lit += vec3(0.6) * exp(-band * band);
#endif
    o_Color = vec4(lit, surface.a);
#endif
}
)";

// Close to the lowest float, so the band lies too far off to add light. FeaturesFor compares with
// -1.0e30 rather than this exact value.
constexpr float kShineOff = -3.4028235e38f;

// The version line must open a GLSL ES 3.00 source, so it is written here, before the defines, and
// kFragment has none. With OUTLINE defined the other defines have no effect.
std::string FragmentFor(unsigned features) {
    std::string source = "#version 300 es\n";
    if ((features & LitShader::kTiled) != 0)
        source += "#define TILED 1\n";
    if ((features & LitShader::kDetail) != 0)
        source += "#define DETAIL 1\n";
    if ((features & LitShader::kMasked) != 0)
        source += "#define MASKED 1\n";
    if ((features & LitShader::kShine) != 0)
        source += "#define SHINE 1\n";
    if ((features & LitShader::kOutline) != 0)
        source += "#define OUTLINE 1\n";
    return source + kFragment;
}

}  // namespace

// A main texture at opacity 0 would multiply the colour by 1, so it is left out. A main texture at
// the default opacity plus a _ShineCoord of 2 gives 1 | 8 = 9. kOutline is not returned here: it
// belongs to the pass, not the material.
unsigned LitShader::FeaturesFor(const Material& material, const Textures& textures) {
    unsigned features = 0;
    if (textures.main != 0 && material.GetFloat("_TileOpacity", 1.0f) > 0.0f)
        features |= kTiled;
    if (textures.add != 0)
        features |= kDetail;
    if (textures.mask != 0)
        features |= kMasked;
    if (material.GetFloat("_ShineCoord", kShineOff) > -1.0e30f)
        features |= kShine;
    return features;
}

LitShader::LitShader(unsigned features)
    : _features(features),
      _program("lit (features " + std::to_string(features) + ")", kVertex, FragmentFor(features).c_str()) {}

void LitShader::Begin(RenderState& state, const Matrix4x4& viewProjection, Vector3 cameraPosition,
                      const Light& light) {
    state.UseProgram(_program.Handle());
    _program.Set("u_ViewProjection", viewProjection);
    _program.Set("u_CameraPosition", cameraPosition);
    _program.Set("u_LightDirection", light.directionToLight);
    _program.Set("u_LightColor", Vector3{light.color.r, light.color.g, light.color.b});
    _program.Set("u_Ambient", Vector3{light.ambient.r, light.ambient.g, light.ambient.b});
    _program.Set("u_Rim", light.rim);
    // These units match the BindTexture calls in SetMaterial.
    _program.Set("_MainTex", 0);
    _program.Set("_AddTex", 1);
    _program.Set("_MaskTex", 2);
    // Width 0 leaves vertices in place, undoing an outline set in an earlier frame.
    SetOutline(Color::Clear(), 0);
}

// The vertex shader is the same in each variant, so the width pushes vertices out even without
// kOutline; the colour shows only with it.
void LitShader::SetOutline(Color color, float width) {
    _program.Set("u_OutlineColor", color);
    _program.Set("u_OutlineWidth", width);
}

void LitShader::SetObject(const Matrix4x4& model, std::span<const Matrix4x4> bones,
                          std::span<const float> heights, std::span<const float> bands) {
    _program.Set("u_Model", model);
    // The inverse transpose of the placement's 3x3 part keeps normals upright under uneven scales.
    const Matrix4x4 normalMatrix = model.Inverse().Transposed();
    // The first index runs fastest, which is the column order of a GLSL mat3. Lengths need no
    // care, as the fragment shader normalizes the normal.
    const float normal3[9] = {normalMatrix(0, 0), normalMatrix(1, 0), normalMatrix(2, 0),
                              normalMatrix(0, 1), normalMatrix(1, 1), normalMatrix(2, 1),
                              normalMatrix(0, 2), normalMatrix(1, 2), normalMatrix(2, 2)};
    _program.SetMatrix3("u_NormalMatrix", normal3);
    // The shortest span decides, so first(count) stays within all three, and 4 is the size of the
    // shader's arrays. A count of 0 makes the shader skip bending.
    const std::size_t count = std::min({bones.size(), heights.size(), bands.size(), std::size_t{4}});
    _program.Set("u_BoneCount", static_cast<int>(count));
    _program.SetArray("u_Bones", bones.first(count));
    _program.SetArray("u_BoneHeights", heights.first(count));
    _program.SetArray("u_BoneBands", bands.first(count));
}

void LitShader::SetMaterial(RenderState& state, const Material& material, const Textures& textures,
                            unsigned int white) {
    // Defaults for what the material leaves out (uniforms keep the previous material's values),
    // then the material's own properties, then what follows from its textures.
    _program.Set("_Color", Color::White());
    _program.Set("_Tint", Color::White());
    _program.Set("_TilingOffset", Vector4{});
    _program.Set("_TileOpacity", 1.0f);
    // Falls back to the material's main colour, so transparent mask texels show that colour unless
    // the material sets its own.
    _program.Set("_UnpaintedColor", material.MainColor());
    _program.Set("_ShineCoord", kShineOff);
    _program.SetProperties(material);
    // Must come after SetProperties, which may have set the material's own opacity. At 0 the
    // pattern becomes plain 1 and leaves the colour alone.
    if (textures.main == 0)
        _program.Set("_TileOpacity", 0.0f);
    const Vector2 scale = material.MainTextureScale();
    const Vector2 offset = material.MainTextureOffset();
    // Scale in xy, offset in zw: scale 2 and offset 0.5 take a coordinate of 0.25 to 1.0.
    _program.Set("_MainTex_ST", Vector4{scale.x, scale.y, offset.x, offset.y});
    const Vector2 addScale = material.GetTextureScale("_AddTex");
    const Vector2 addOffset = material.GetTextureOffset("_AddTex");
    _program.Set("_AddTex_ST", Vector4{addScale.x, addScale.y, addOffset.x, addOffset.y});
    // Each unit is bound every time, so no texture of the previous material stays behind.
    state.BindTexture(0, textures.main != 0 ? textures.main : white);
    state.BindTexture(1, textures.add != 0 ? textures.add : white);
    state.BindTexture(2, textures.mask != 0 ? textures.mask : white);
}

}  // namespace Engine
