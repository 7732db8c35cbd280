#pragma once
// The baked-lighting record of one renderer of a template: which light map of its template's
// bake it uses and its part of that map. `furrow scene lightmaps` fills it from the renderer;
// the running game only reads it through LightMapScript's records.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class Tiling : public Component {
public:
    int LightMapIndexNumber = -1;
    glm::vec4 LightMapOffset{1, 1, 0, 0};

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
