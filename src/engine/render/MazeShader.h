#pragma once
// The shader of the maze line a UI graphic draws with its own material (a batch whose material's
// shader is "maze"): a path of up to kSegments segments, each a capsule of half width "_Thickness" and a
// soft edge of "_Crispness" (maze units), smoothed over one screen pixel more so it is anti-aliased at
// any scale. Segments whose index is below "_ColoredTill" are painted in "_PaintedColor" (the one at the
// fractional index up to that fraction of its length), the rest in the main colour "_Color". The line
// fades to nothing over the outer "_FadeArea" of its strip's width at each end and back in over the
// next one, so what is added or dropped there is never seen.
//
// The segments come from the material's vector array "_Points" (start x, start y, end x, end y). Each
// vertex carries its maze-unit position in extra.xy, its fraction across the strip in extra.w and, in
// its uv, the first and last segment index its quad has to look at.

#include "engine/core/Matrix4x4.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class Material;
class RenderState;

class MazeShader {
public:
    static constexpr int kSegments = 32;

    MazeShader();

    void Begin(RenderState& state, const Matrix4x4& screenProjection);
    void SetMaterial(const Material& material);

private:
    ShaderProgram _program;
};

}  // namespace Engine
