#pragma once
// A linked GLSL program (330 core) with its uniforms looked up by name once.
#include "backends/sdl/GlHeader.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace furrow::sdl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's message in `error`.
    bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string& error);
    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }

    // Lets the driver free what it keeps for compiling (a software driver keeps the shading
    // language's built-in functions: megabytes) when a program was built since the last call.
    // Called once a frame: programs made on first use are built by then, and one built later
    // finds the compiler made again.
    static void releaseCompiler();

    GLint location(const char* uniform);
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, glm::vec2 v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, glm::vec3 v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, glm::vec4 v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const glm::mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    // Looked up by string_view, so a name never builds a string once it is known.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    void rememberUniforms();
    static inline bool builtSinceRelease_ = false;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace furrow::sdl
