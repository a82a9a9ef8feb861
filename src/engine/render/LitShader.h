#pragma once
// The shader of solid scene objects: a soft directional light (wrapped diffuse, so sides facing away
// still read) plus ambient and a hint of rim light, tuned for a camera looking down on the board.
// It reads a material's _Color and _Tint, _MainTex with its tiling and offset plus _TilingOffset
// (xy added to the offset) and _TileOpacity (how much of the texture shows over the colour), an
// additive detail texture _AddTex with its own tiling, a paint mask _MaskTex over _UnpaintedColor
// (transparent texels show the unpainted colour), and _ShineCoord (a bright band across the world
// at x + z = coordinate; far off by default). It bends meshes by up to four bones (MeshRenderer), and
// draws the outline pass (SetOutline, with the kOutline variant). Each variant computes only the
// features it is made with (FeaturesFor a material): a software rasteriser pays for every branch of a
// shader at every pixel, so a plain block samples no texture and no shine.

#include <span>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class LitShader {
public:
    struct Light {
        Vector3 directionToLight{-0.35f, 1.0f, -0.45f};
        Color color{0.68f, 0.66f, 0.62f};
        Color ambient{0.42f, 0.43f, 0.47f};
        float rim = 0.22f;
    };

    // The GL textures a material's texture properties resolved to; 0 where the property is unset.
    struct Textures {
        unsigned int main = 0;
        unsigned int add = 0;
        unsigned int mask = 0;
    };

    // What a variant computes.
    enum Feature : unsigned {
        kTiled = 1,     // _MainTex over the colour, by _TileOpacity
        kDetail = 2,    // the additive _AddTex
        kMasked = 4,    // the paint mask _MaskTex
        kShine = 8,     // the band at _ShineCoord
        kOutline = 16,  // the outline pass's flat colour, nothing else
    };
    static constexpr unsigned kVariantCount = 32;

    // The features drawing `material` with its resolved textures needs; the picture is the one the
    // variant with every feature would draw.
    static unsigned FeaturesFor(const Material& material, const Textures& textures);

    explicit LitShader(unsigned features = kTiled | kDetail | kMasked | kShine);
    unsigned Features() const { return _features; }

    // Selects the program and sets what stays the same for the whole frame.
    void Begin(RenderState& state, const Matrix4x4& viewProjection, Vector3 cameraPosition,
               const Light& light);
    // bones, their pivot heights and blend bands (MeshRenderer::BendBands) have the same length, at
    // most four.
    void SetObject(const Matrix4x4& model, std::span<const Matrix4x4> bones, std::span<const float> heights,
                   std::span<const float> bands);
    // Draws what follows as the outline pass (a flat colour, the mesh pushed out by width along its
    // normals) until it is called again with a clear colour; Begin ends it.
    void SetOutline(Color color, float width);
    // `white` is bound where the material has no texture.
    void SetMaterial(RenderState& state, const Material& material, const Textures& textures,
                     unsigned int white);

private:
    unsigned _features;
    ShaderProgram _program;
};

}  // namespace Engine
