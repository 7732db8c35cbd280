/*
 * Checks the text handed to the shader compiler: desktop gets the file unchanged, while ES gets a
 * preamble and a #line directive in place of any version line.
 */
#include "backends/sdl/GlHeader.h"

#include <gtest/gtest.h>

namespace furrow::sdl {
namespace {

TEST(ShaderSource, TheDesktopKeepsTheFileAsItIs) {
    const std::string file = "#version 330 core\nin vec3 p;\nvoid main() {}\n";
    EXPECT_EQ(shaderSourceFor(file, false), file);
}

TEST(ShaderSource, OnEsTheVersionLineBecomesEsWithPrecisionsAndLinesKeepTheirNumbers) {
    struct Case {
        std::string file;
        std::string body;  // what follows the ES preamble
    };
    const Case cases[] = {
        {"#version 330 core\nin vec3 p;\nvoid main() {}\n", "#line 2\nin vec3 p;\nvoid main() {}\n"},
        {"#version 330 core", "#line 2\n"},                   // nothing after the version line
        {"void main() {}\n", "#line 1\nvoid main() {}\n"},   // no version line: all of it stays
    };
    for (const Case& c : cases) {
        const std::string es = shaderSourceFor(c.file, true);
        EXPECT_TRUE(es.starts_with("#version 300 es\n")) << es;
        EXPECT_EQ(es.find("330"), std::string::npos) << es;
        // ES fragment shaders have no default precision for float or sampler2DShadow, so using
        // either without these declarations fails to compile.
        for (const char* type : {"float", "int", "sampler2D", "sampler2DShadow"})
            EXPECT_NE(es.find(std::string("precision highp ") + type + ";"), std::string::npos) << type;
        EXPECT_TRUE(es.ends_with(c.body)) << es;
    }
}

}  // namespace
}  // namespace furrow::sdl
