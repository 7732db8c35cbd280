#pragma once
// Draws an object in detail near the main camera and simply far from it. Beyond `distance`
// metres the mesh renderers under `detail` are switched off and those under `lowDetail` on;
// closer than `distance - hysteresis` it goes back, so an object at the boundary does not flicker.
// Only the detailed renderers that were on are switched off, and only those come back on. The
// distance is looked at every `checkInterval` seconds after the frame's movement; the renderer is
// not involved.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace furrow {

class Camera;
class MeshRenderer;
class SceneObject;
class TypeRegistry;

class LevelOfDetail : public Component {
public:
    Ref<SceneObject> detail;     // default: this object (without lowDetail)
    Ref<SceneObject> lowDetail;  // its renderers show far only
    float distance = 60;
    float hysteresis = 6;
    float checkInterval = 0.25f;

    bool isFar() const { return far_; }
    // Shows the level for a camera at `eye`.
    void update(glm::vec3 eye);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onLateFrame() override;

private:
    void show(bool far);
    void check();

    bool far_ = false;
    float sinceCheck_ = 0;
    Ref<Camera> camera_;
    std::vector<Ref<MeshRenderer>> hidden_;  // detailed renderers this switched off
    std::vector<MeshRenderer*> renderers_;   // the renderers a switch walks, kept
    void enableAll(SceneObject* root, bool enable);
};

}  // namespace furrow
