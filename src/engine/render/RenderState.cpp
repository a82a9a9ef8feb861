/*
 * Mirrors the GL pipeline state in fields and issues a GL call when a requested value differs from
 * the mirror. Reset writes GL and the mirror together, so it has to run before the setters can be
 * relied on, and again once other code has changed the state. A GL call made past this class
 * leaves the mirror stale, and a later setter may then skip a change that is needed.
 */
#include "engine/render/RenderState.h"

#include <stdexcept>

#include <GLES3/gl3.h>

namespace Engine {

void RenderState::Reset() {
    _depthTest = true;
    _depthWrite = true;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    _blend = Blend::Opaque;
    glDisable(GL_BLEND);
    _cull = true;
    _frontClockwise = true;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Scissor and stencil have no field or setter here; they are just switched off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    _program = 0;
    glUseProgram(0);
    _vertexArray = 0;
    glBindVertexArray(0);
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        _textures[static_cast<std::size_t>(unit)] = 0;
    }
    glActiveTexture(GL_TEXTURE0);
    _activeUnit = 0;
    // No real viewport has a negative size, so the next SetViewport is sure to reach GL.
    _viewport = {-1, -1, -1, -1};
}

void RenderState::SetDepth(bool test, bool write) {
    if (test != _depthTest) {
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        _depthTest = test;
    }
    if (write != _depthWrite) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        _depthWrite = write;
    }
}

void RenderState::SetBlend(Blend blend) {
    if (blend == _blend)
        return;
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        // Between alpha and additive, blending is already on and the factors alone change.
        if (_blend == Blend::Opaque)
            glEnable(GL_BLEND);
        // Colour blends by the source's alpha; the frame's alpha only accumulates coverage.
        if (blend == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    }
    _blend = blend;
}

void RenderState::SetCulling(bool cull, bool frontClockwise) {
    if (cull != _cull) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        _cull = cull;
    }
    if (frontClockwise != _frontClockwise) {
        glFrontFace(frontClockwise ? GL_CW : GL_CCW);
        _frontClockwise = frontClockwise;
    }
}

void RenderState::UseProgram(unsigned int program) {
    if (program != _program) {
        glUseProgram(program);
        _program = program;
    }
}

void RenderState::BindVertexArray(unsigned int vertexArray) {
    if (vertexArray != _vertexArray) {
        glBindVertexArray(vertexArray);
        _vertexArray = vertexArray;
    }
}

void RenderState::BindTexture(int unit, unsigned int texture) {
    if (unit < 0 || unit >= kTextureUnits)
        throw std::out_of_range("no such texture unit");
    auto& bound = _textures[static_cast<std::size_t>(unit)];
    if (bound == texture)
        return;
    // The unit is switched only once a bind is known to be needed, since glBindTexture acts on the
    // active unit.
    if (unit != _activeUnit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        _activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    bound = texture;
}

void RenderState::SetViewport(int x, int y, int width, int height) {
    const std::array<int, 4> viewport{x, y, width, height};
    if (viewport != _viewport) {
        glViewport(x, y, width, height);
        _viewport = viewport;
    }
}

}  // namespace Engine
