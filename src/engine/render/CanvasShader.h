#pragma once
// The shader of the retained UI's geometry (ScreenGeometry): filled rounded shapes, distance-field
// glyphs (text and icons) and textured quads, chosen per vertex, so a panel's shapes and the glyphs of
// one atlas go in one draw call. A batch holds shapes and at most one kind of textured quad (the glyphs
// of its atlas, or its image), so each batch is drawn with the variant that shades only what it holds:
// a software rasteriser runs every branch of a shader for every pixel, and a full-screen image drawn
// with the glyph branch in its shader paid for a distance field it never had. A batch of images
// without shapes (a full-screen vignette) draws with Images, which only samples its texture.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class CanvasShader {
public:
    enum class Variant { Shapes, Glyphs, Textures, Images };
    static constexpr int kVariants = 4;

    explicit CanvasShader(Variant variant = Variant::Glyphs);

    void Begin(RenderState& state, const Matrix4x4& screenProjection);
    // The batch's texture: an atlas or an image (white for shapes only).
    void SetTexture(RenderState& state, unsigned int texture);

private:
    ShaderProgram _program;
};

}  // namespace Engine
