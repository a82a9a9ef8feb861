#pragma once
// The shader of objects that show their colour as it is, opaque or see-through: _Color times _Tint
// times _MainTex (with its tiling and offset plus _TilingOffset). No light and no bending. Used for
// the "unlit", "transparent" and "additive" shader names of the catalog.

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class RenderState;

class UnlitShader {
public:
    UnlitShader();

    void Begin(RenderState& state, const Matrix4x4& viewProjection);
    void SetObject(const Matrix4x4& model);
    // mainTexture 0 binds `white`.
    void SetMaterial(RenderState& state, const Material& material, unsigned int mainTexture,
                     unsigned int white);

private:
    ShaderProgram _program;
};

}  // namespace Engine
