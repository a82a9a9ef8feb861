#pragma once
// The one place that changes GL pipeline state: depth test and writes, blending, face culling, the
// program, vertex array and textures bound, the viewport. It remembers what is set and skips calls
// that would change nothing. Reset() at the start of a frame forgets everything and sets known values,
// since code outside the renderer may have touched the state.

#include <array>

namespace Engine {

class RenderState {
public:
    enum class Blend { Opaque, Alpha, Additive };
    static constexpr int kTextureUnits = 4;

    void Reset();

    void SetDepth(bool test, bool write);
    void SetBlend(Blend blend);
    // Front faces wind clockwise on screen for the scene's meshes (its view mirrors z); a mirroring
    // model matrix flips that.
    void SetCulling(bool cull, bool frontClockwise = true);
    void UseProgram(unsigned int program);
    void BindVertexArray(unsigned int vertexArray);
    void BindTexture(int unit, unsigned int texture);
    void SetViewport(int x, int y, int width, int height);

private:
    bool _depthTest = false, _depthWrite = false;
    Blend _blend = Blend::Opaque;
    bool _cull = false, _frontClockwise = true;
    unsigned int _program = 0;
    unsigned int _vertexArray = 0;
    std::array<unsigned int, kTextureUnits> _textures{};
    int _activeUnit = 0;
    std::array<int, 4> _viewport{};
};

}  // namespace Engine
