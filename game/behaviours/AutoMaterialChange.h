#pragma once
// Gives a mesh another material the first time it is enabled, then removes itself.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class MeshRenderer;

class AutoMaterialChange : public Component {
public:
    std::string materialA;  // a material library name
    std::string materialB;  // kept for scenes that set it; not used
    Ref<MeshRenderer> mesh;

    void ChangeMaterial(std::string material);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
