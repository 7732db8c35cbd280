// The bare window the game's window figures are measured against: an SDL window of the same size
// with the same OpenGL 3.3 core context, that only clears and swaps. It prints the median frame
// time; run it under `/usr/bin/time -v` for the peak memory of a window that draws nothing
// (bench/window_frame.sh does both).
//
// With `draw`, it also draws one triangle a frame with the smallest shader program: the memory a
// software driver takes for drawing anything at all (its shader compiler and code generator, its
// first compiled variants), which no program that draws can go below.
//
//   bench_bare_window [frames=600] [width=1280] [height=720] [draw]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* vertexSource = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";
constexpr const char* fragmentSource = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.9, 0.8, 0.3, 1.0); }
)";

// The smallest program that draws, and a vertex array to draw it with; false when it does not build.
bool makeProgram(GLuint& program, GLuint& vertexArray) {
    program = glCreateProgram();
    for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    glGenVertexArrays(1, &vertexArray);
    return ok != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const int width = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1280;
    const int height = argc > 3 ? std::max(1, std::atoi(argv[3])) : 720;
    const bool draw = argc > 4 && std::strcmp(argv[4], "draw") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare window: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare window: cannot open an OpenGL 3.3 core window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0, vertexArray = 0;
    if (draw && !makeProgram(program, vertexArray)) {
        std::fprintf(stderr, "bare window: the one-triangle shader does not build\n");
        return 1;
    }
    if (draw) glEnable(GL_DEPTH_TEST);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames + 10; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (draw) {
            glUseProgram(program);
            glBindVertexArray(vertexArray);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (i >= 10) times.push_back(static_cast<double>(now - last) / frequency);  // the first few warm up
        last = now;
    }
    std::sort(times.begin(), times.end());
    std::printf("bare window%s %dx%d: %d frames, median %.2f ms, p95 %.2f ms (%s)\n",
                draw ? " drawing one triangle" : "", width, height, frames, times[times.size() / 2] * 1e3,
                times[std::min(times.size() - 1, times.size() * 95 / 100)] * 1e3,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (draw) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
