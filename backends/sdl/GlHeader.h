#pragma once
// The one place that picks the OpenGL header and the shaders' version line: OpenGL 3.3 core
// through libepoxy on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The shader files are
// written for "#version 330 core"; on ES their first line becomes the ES version and precisions.
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define FURROW_GLES 1
// What OpenGL ES 3.0 (WebGL 2) lacks, answered here so the renderer reads the same on both.
// It has no texture border: clamping to the edge stands in (the shadow map's and the mini-map's
// edge texels are what lies beyond), and a border colour is not set. It sets one draw buffer
// through the list form.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
inline void furrowTexParameterfv(GLenum target, GLenum name, const GLfloat* values) {
    if (name != GL_TEXTURE_BORDER_COLOR) glTexParameterfv(target, name, values);
}
#define glTexParameterfv furrowTexParameterfv
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
#else
#include <epoxy/gl.h>
#endif

namespace furrow::sdl {

#ifdef FURROW_GLES
inline constexpr bool glesContext = true;
#else
inline constexpr bool glesContext = false;
#endif

// `source` with its first line ("#version 330 core") replaced for ES when `es` is set.
inline std::string shaderSourceFor(std::string_view source, bool es) {
    if (!es) return std::string(source);
    std::string_view rest = source;
    bool replaced = false;
    if (rest.starts_with("#version")) {
        const auto end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        replaced = true;
    }
    // ES gives some types no default precision: every one a shader of ours may use gets highp.
    std::string out =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
        "precision highp sampler2DShadow;\nprecision highp sampler3D;\nprecision highp sampler2DArray;\n";
    // Compile errors keep naming the lines of the shader file.
    out += replaced ? "#line 2\n" : "#line 1\n";
    out += rest;
    return out;
}

}  // namespace furrow::sdl
