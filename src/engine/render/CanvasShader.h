#pragma once
// The shader of the retained UI's geometry (ScreenGeometry): filled rounded shapes, distance-field
// glyphs (text and icons) and textured quads, chosen per vertex, so a panel's shapes and the glyphs of
// one atlas go in one draw call.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class CanvasShader {
public:
    CanvasShader();

    void Begin(RenderState& state, const Matrix4x4& screenProjection);
    // The batch's texture: an atlas or an image (white for shapes only).
    void SetTexture(RenderState& state, unsigned int texture);

private:
    ShaderProgram _program;
};

}  // namespace Engine
