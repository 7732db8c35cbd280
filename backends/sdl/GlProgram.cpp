#include "backends/sdl/GlProgram.h"

#include <algorithm>
#include <string>
#include <vector>

namespace furrow::sdl {

namespace {

GLuint compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const std::string full = shaderSourceFor(source, glesContext);
    const char* text = full.data();
    const auto length = static_cast<GLint>(full.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        std::vector<char> log(static_cast<std::size_t>(size > 1 ? size : 1));
        glGetShaderInfoLog(shader, size, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::releaseCompiler() {
    if (!builtSinceRelease_) return;
    glReleaseShaderCompiler();
    builtSinceRelease_ = false;
}

bool GlProgram::build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    builtSinceRelease_ = true;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) {
        error = std::string(name) + ": " + error;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + ": " + error;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint size = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &size);
        std::vector<char> log(static_cast<std::size_t>(size > 1 ? size : 1));
        glGetProgramInfoLog(program_, size, nullptr, log.data());
        error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    rememberUniforms();
    return true;
}

// Every active uniform's location, found once the program is linked, so that a program first
// used in the middle of a level allocates nothing to look its uniforms up.
void GlProgram::rememberUniforms() {
    locations_.clear();
    GLint count = 0, longest = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> name(static_cast<std::size_t>(std::max(longest, 1)));
    locations_.reserve(static_cast<std::size_t>(count) * 2);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
        std::string uniform(name.data(), static_cast<std::size_t>(length));
        const GLint loc = glGetUniformLocation(program_, uniform.c_str());
        // An array is named with its first element ("uPointColor[0]"); looked up without it.
        if (uniform.size() > 3 && uniform.ends_with("[0]")) locations_.emplace(uniform.substr(0, uniform.size() - 3), loc);
        locations_.emplace(std::move(uniform), loc);
    }
}

GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end()) return it->second;
    // Not active in this program (the compiler dropped it, or a variant does not use it): the
    // driver answers -1 without a name kept for it here.
    return glGetUniformLocation(program_, uniform);
}

}  // namespace furrow::sdl
