#pragma once
// A compiled and linked GLSL ES 3.00 program with its active uniforms (name, location, type) read once
// after linking. The shader classes (LitShader, UnlitShader, TextShader, ParticleShader, UiShader)
// each own one. Compile and link failures throw ShaderError with GL's log; the program is deleted
// with the object. Vertex inputs are bound by `layout(location = N)` in the sources.

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"

namespace Engine {

class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ShaderProgram {
public:
    ShaderProgram(std::string name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned int Handle() const { return _program; }
    const std::string& Name() const { return _name; }

    // -1 when the program has no such active uniform (setting it then does nothing). Arrays answer
    // to their plain name.
    int Location(std::string_view uniform) const;
    bool Has(std::string_view uniform) const { return Location(uniform) >= 0; }

    // Every colour, float and vector of the material whose name is a uniform of this program of the
    // matching type (vec4 for colours and vectors, float for floats); others are left alone.
    void SetProperties(const Material& material);

    // The program must be in use (RenderState::UseProgram) when these are called.
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, Vector3 value);
    void Set(std::string_view uniform, Vector4 value);
    void Set(std::string_view uniform, Color value);
    void Set(std::string_view uniform, const Matrix4x4& value);
    // Nine floats, column by column.
    void SetMatrix3(std::string_view uniform, const float (&columns)[9]);
    void SetArray(std::string_view uniform, std::span<const float> values);
    void SetArray(std::string_view uniform, std::span<const Matrix4x4> values);
    void SetArray(std::string_view uniform, std::span<const Vector4> values);

private:
    struct Uniform {
        int location = -1;
        unsigned int type = 0;
    };

    std::string _name;
    unsigned int _program = 0;
    std::map<std::string, Uniform, std::less<>> _uniforms;
};

}  // namespace Engine
