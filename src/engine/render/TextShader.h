#pragma once
// The shader of text, in the world and on the screen: SpriteVertex quads sampling a glyph atlas of
// signed distance fields (FontAtlas), coloured per vertex, with edges smoothed over about one pixel
// whatever the text's size on screen.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class TextShader {
public:
    TextShader();

    // positions are mapped by `transform` (the camera's view-projection, or the screen's projection).
    void Begin(RenderState& state, const Matrix4x4& transform);
    void SetAtlas(RenderState& state, unsigned int atlasTexture);

private:
    ShaderProgram _program;
};

}  // namespace Engine
