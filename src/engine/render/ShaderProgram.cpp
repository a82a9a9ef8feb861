/*
 * Builds a GL program from two sources and sets its uniforms by name. The constructor compiles
 * both stages, links them and fills a table of names, locations and types, which the setters read
 * afterwards instead of asking GL. A GL context must be current from construction to destruction.
 * The setters write to whichever program is in use, so this one has to be made current before
 * them.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/GlError.h"

namespace Engine {

namespace {

// GL counts the terminating zero in the length and reports 0 when there is no log. The buffer
// therefore keeps at least one byte, and returning through c_str() cuts the text at the
// terminator.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log has to be copied out before the shader that holds it is deleted.
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw ShaderError("the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader of " + name + " does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : _name(std::move(name)) {
    const GLuint vertex = Compile(_name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // A constructor that throws never reaches its destructor, so the vertex shader must be
    // released here when the fragment stage fails.
    try {
        fragment = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Both shaders are still attached, so GL only marks them for deletion now and frees them
    // together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = ProgramLog(_program);
        // The destructor will not run after the throw below, so the program is deleted by hand,
        // once its log has been read.
        glDeleteProgram(_program);
        throw ShaderError("the shader " + _name + " does not link: " + log);
    }
    GLint count = 0, longest = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The longest length includes the terminating zero, so every active name fits; a program
    // without uniforms still gets one byte.
    std::string buffer(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(index), longest, &length, &size, &type,
                           buffer.data());
        std::string uniform(buffer.data(), static_cast<std::size_t>(length));
        // GL reports an array under its first element: "u_Values[0]" is stored as "u_Values". The
        // location is still asked for with the full name left in the buffer.
        if (uniform.ends_with("[0]"))
            uniform.resize(uniform.size() - 3);
        _uniforms[uniform] = {glGetUniformLocation(_program, buffer.c_str()), type};
    }
    GlError::Check(_name.c_str());
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

int ShaderProgram::Location(std::string_view uniform) const {
    auto found = _uniforms.find(uniform);
    return found != _uniforms.end() ? found->second.location : -1;
}

void ShaderProgram::SetProperties(const Material& material) {
    // A name with another type counts as absent. Writing four floats to a float uniform, for
    // example, would raise a GL error, so a material may carry properties this program declares
    // differently or not at all.
    auto find = [this](const std::string& name, GLenum type) {
        auto found = _uniforms.find(name);
        return found != _uniforms.end() && found->second.type == type ? found->second.location : -1;
    };
    for (const auto& [name, color] : material.Colors()) {
        if (const int location = find(name, GL_FLOAT_VEC4); location >= 0)
            glUniform4f(location, color.r, color.g, color.b, color.a);
    }
    for (const auto& [name, vector] : material.Vectors()) {
        if (const int location = find(name, GL_FLOAT_VEC4); location >= 0)
            glUniform4f(location, vector.x, vector.y, vector.z, vector.w);
    }
    for (const auto& [name, value] : material.Floats()) {
        if (const int location = find(name, GL_FLOAT); location >= 0)
            glUniform1f(location, value);
    }
}

void ShaderProgram::Set(std::string_view uniform, float value) {
    glUniform1f(Location(uniform), value);
}

// Samplers are set through this overload too, as GL takes their texture unit as an int.
void ShaderProgram::Set(std::string_view uniform, int value) {
    glUniform1i(Location(uniform), value);
}

void ShaderProgram::Set(std::string_view uniform, Vector3 value) {
    glUniform3f(Location(uniform), value.x, value.y, value.z);
}

void ShaderProgram::Set(std::string_view uniform, Vector4 value) {
    glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}

void ShaderProgram::Set(std::string_view uniform, Color value) {
    glUniform4f(Location(uniform), value.r, value.g, value.b, value.a);
}

// GL_FALSE means no transposing: the sixteen floats must already be stored column by column.
void ShaderProgram::Set(std::string_view uniform, const Matrix4x4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, value.m.data());
}

void ShaderProgram::SetMatrix3(std::string_view uniform, const float (&columns)[9]) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, columns);
}

// The count passed to GL is in array elements. A span shorter than the shader's array leaves the
// remaining elements at their earlier values, and an empty one changes nothing.
void ShaderProgram::SetArray(std::string_view uniform, std::span<const float> values) {
    if (!values.empty())
        glUniform1fv(Location(uniform), static_cast<GLsizei>(values.size()), values.data());
}

void ShaderProgram::SetArray(std::string_view uniform, std::span<const Matrix4x4> values) {
    if (values.empty())
        return;
    // The matrices are copied into one unbroken run of floats, so the upload does not rely on the
    // layout of Matrix4x4. Two matrices pack into 32 floats but are sent with a count of 2.
    std::vector<float> packed;
    packed.reserve(values.size() * 16);
    for (const Matrix4x4& matrix : values)
        packed.insert(packed.end(), matrix.m.begin(), matrix.m.end());
    glUniformMatrix4fv(Location(uniform), static_cast<GLsizei>(values.size()), GL_FALSE, packed.data());
}

void ShaderProgram::SetArray(std::string_view uniform, std::span<const Vector4> values) {
    // The upload passes the address of the first x and lets GL read on through the whole span,
    // which works only while a vector is exactly four floats.
    static_assert(sizeof(Vector4) == 4 * sizeof(float), "vectors are uploaded as packed floats");
    if (!values.empty())
        glUniform4fv(Location(uniform), static_cast<GLsizei>(values.size()), &values.front().x);
}

}  // namespace Engine
