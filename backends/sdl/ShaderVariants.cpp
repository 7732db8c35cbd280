/*
 * Turns feature bits into #define lines, puts them into both mesh shaders and keeps the resulting
 * programs for reuse. definesOf() feeds the label as well as the sources, so a program's name
 * lists what it was compiled with. get() remembers failures too, so a variant that does not build
 * is not compiled again on later calls.
 */
#include "backends/sdl/ShaderVariants.h"

#include "backends/sdl/Shaders.h"

#include <vector>

namespace furrow::sdl {

std::string withDefines(std::string_view source, std::span<const std::string_view> names) {
    const std::size_t eol = source.find('\n');
    const std::size_t split = eol == std::string_view::npos ? source.size() : eol + 1;
    std::string out(source.substr(0, split));
    // Without this a one-line source would run into the first #define.
    if (eol == std::string_view::npos) out += '\n';
    for (std::string_view name : names) {
        out += "#define ";
        out += name;
        out += '\n';
    }
    out += source.substr(split);
    return out;
}

namespace {

// Entry i names bit i of MeshFeature, so the two must keep the same order: features 9 (bits 0 and
// 3) become "TEXTURE+FOG".
constexpr std::array<std::string_view, 5> featureDefines{"TEXTURE", "CUTOUT", "SHADOWS", "FOG", "POINT_LIGHTS"};

std::vector<std::string_view> definesOf(unsigned features) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < featureDefines.size(); ++i)
        if (features & (1u << i)) names.push_back(featureDefines[i]);
    return names;
}

}  // namespace

std::string meshVariantName(unsigned features) {
    std::string name;
    for (std::string_view d : definesOf(features)) {
        if (!name.empty()) name += '+';
        name += d;
    }
    return name.empty() ? "plain" : name;
}

bool MeshPrograms::build(unsigned features, GlProgram& program, std::string& error) {
    const std::vector<std::string_view> names = definesOf(features);
    return program.build("mesh " + meshVariantName(features), withDefines(meshVertex, names),
                         withDefines(meshFragment, names), error);
}

GlProgram* MeshPrograms::get(unsigned features, std::string& error) {
    // Keeps the low five bits, as stamp() does, so both use the same slot: 33 lands on 1.
    const unsigned i = features % meshVariantCount;
    if (programs_[i]) return programs_[i].get();
    if (failed_[i]) return nullptr;
    auto program = std::make_unique<GlProgram>();
    if (!build(i, *program, error)) {
        failed_[i] = true;
        return nullptr;
    }
    programs_[i] = std::move(program);
    return programs_[i].get();
}

}  // namespace furrow::sdl
