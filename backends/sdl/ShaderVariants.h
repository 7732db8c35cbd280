#pragma once
// Variants of one shader made by #define lines, so that a feature a whole batch has or lacks costs
// nothing per pixel (software renderers pay for a uniform branch even when it is not taken).
//
// The mesh program has one variant per combination of MeshFeature bits, built on first use.
#include "backends/sdl/GlProgram.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace furrow::sdl {

// `source` with a "#define NAME" line for each name, put after its first line (the #version line,
// which must stay first).
std::string withDefines(std::string_view source, std::span<const std::string_view> names);

enum MeshFeature : unsigned {
    MeshTexture = 1u << 0,      // samples the material's texture (else the colours alone)
    MeshCutout = 1u << 1,       // drops pixels whose alpha is under one half
    MeshShadows = 1u << 2,      // looks the sun up in the shadow map
    MeshFog = 1u << 3,          // the scene's linear fog
    MeshPointLights = 1u << 4,  // up to four point lights besides the sun
};
inline constexpr unsigned meshVariantCount = 1u << 5;

// The defines of a set of MeshFeature bits ("TEXTURE", "CUTOUT", "SHADOWS", "FOG", "POINT_LIGHTS").
std::string meshVariantName(unsigned features);

class MeshPrograms {
public:
    // Builds variant `features` of the mesh shader into `program`; false with the reason.
    static bool build(unsigned features, GlProgram& program, std::string& error);

    // The variant, built on first use; nullptr (with the reason in `error`) when it does not build.
    GlProgram* get(unsigned features, std::string& error);

    // A number the caller keeps per variant: which view's uniforms the variant holds.
    std::uint64_t& stamp(unsigned features) { return stamps_[features % meshVariantCount]; }

private:
    std::array<std::unique_ptr<GlProgram>, meshVariantCount> programs_;
    std::array<bool, meshVariantCount> failed_{};
    std::array<std::uint64_t, meshVariantCount> stamps_{};
};

}  // namespace furrow::sdl
