#pragma once
// GL error checks for the renderer's own code. In debug builds Check() reads every pending GL error
// and throws GlError naming the place and the errors; in release builds it does nothing, so it can sit
// after each group of GL calls at no cost.

#include <stdexcept>

namespace Engine {

class GlError : public std::logic_error {
public:
    using std::logic_error::logic_error;

#ifdef NDEBUG
    static void Check(const char*) {}
#else
    static void Check(const char* where);
#endif
    // "GL_INVALID_ENUM" and the like.
    static const char* Name(unsigned int code);
};

}  // namespace Engine
