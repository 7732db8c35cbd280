#pragma once
// Baked lighting for objects brought in from templates: when created, adds the template's light
// maps after the scene's own and points each recorded renderer at its map there, with its scale
// and offset. The records are captured while building the scene (`furrow scene lightmaps`, which
// reads every Tiling when FillData is set). An unlit record (-1) stays unlit; a record whose
// index has no map is reported and left alone; copies of the same template share the maps
// already added instead of adding them again.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace furrow {

class MeshRenderer;

struct RendererInfo {
    Ref<MeshRenderer> renderer;
    int lightmapIndex = -1;
    glm::vec4 lightmapOffsetScale{1, 1, 0, 0};

    static void reflect(TypeRegistry& registry);
};

class LightMapScript : public Component {
public:
    bool FillData = false;
    std::vector<RendererInfo> J_renderer;
    std::vector<std::string> J_Lightmap;  // light map texture names

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
};

// Where the maps `added` stand in `maps` as one run, or -1 when they are not all there.
int findLightmapRun(const std::vector<std::string>& maps, const std::vector<std::string>& added);

}  // namespace furrow
