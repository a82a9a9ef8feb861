/*
 * Collects the pending GL errors into one exception message, using Name to spell out each code.
 */
#include "engine/render/GlError.h"

#include <string>

#include <GLES3/gl3.h>

namespace Engine {

#ifndef NDEBUG
void GlError::Check(const char* where) {
    std::string errors;
    // A lost context keeps reporting errors; a bound on the loop keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one error flag and clears it, so the loop repeats until none is left;
        // otherwise a leftover would be reported by a later Check at the wrong place.
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            break;
        errors += (errors.empty() ? "" : ", ") + std::string(Name(code));
    }
    if (!errors.empty())
        throw GlError(std::string("GL error after ") + where + ": " + errors);
}
#endif

// Sits outside the debug guard because the header declares it for both builds.
const char* GlError::Name(unsigned int code) {
    switch (code) {
        case GL_NO_ERROR:
            return "GL_NO_ERROR";
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

}  // namespace Engine
