/*
 * Switches an object between its detailed and simple renderers by the distance to the main camera.
 * onLateFrame() lets check() run once per interval; check() finds the camera, update() compares
 * distances, and show() does the switching. hidden_ carries the renderers switched off from the
 * far switch to the near one. renderers_ is scratch space shared by show() and enableAll(), so
 * neither may call the other while still walking it.
 */
#include "engine/render/LevelOfDetail.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

void LevelOfDetail::enableAll(SceneObject* root, bool enable) {
    if (!root) return;
    std::vector<MeshRenderer*>& renderers = renderers_;  // kept: switching allocates nothing
    renderers.clear();
    root->getAllInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) r->setEnabled(enable);
}

void LevelOfDetail::show(bool far) {
    far_ = far;
    SceneObject* low = lowDetail.get();
    if (far) {
        SceneObject* root = detail ? detail.get() : &object();
        std::vector<MeshRenderer*>& renderers = renderers_;
        renderers.clear();
        root->getAllInChildren<MeshRenderer>(renderers, true);
        for (MeshRenderer* r : renderers) {
            // Renderers already off are skipped so that coming back near doesn't turn them on.
            // Those at or below lowDetail are skipped too, since it may sit inside the detailed
            // root.
            if (!r->enabled() || (low && (low == &r->object() || low->isAncestorOf(r->object())))) continue;
            r->setEnabled(false);
            hidden_.emplace_back(r);
        }
        // Must follow the loop: enableAll() refills the very vector the loop walks.
        enableAll(low, true);
    } else {
        enableAll(low, false);
        // A renderer may have been destroyed while the object was far, so each reference is tested
        // before use.
        for (const Ref<MeshRenderer>& r : hidden_)
            if (MeshRenderer* renderer = r.get(); renderer && !renderer->isDestroyed()) renderer->setEnabled(true);
        hidden_.clear();
    }
}

void LevelOfDetail::update(glm::vec3 eye) {
    const float d = glm::distance(eye, object().transform().position());
    // With distance 60 and hysteresis 6, it goes far beyond 60 and returns below 54; in between
    // the current level stays.
    if (!far_ && d > distance)
        show(true);
    else if (far_ && d < distance - hysteresis)
        show(false);
}

void LevelOfDetail::check() {
    Camera* camera = camera_.get();
    // The found camera is kept while it is live, even if another would now come first in draw
    // order.
    if (!camera || camera->isDestroyed() || !camera->isLive()) {
        camera = Camera::main(world());
        camera_ = camera;
    }
    // Without a camera the level stays as it is.
    if (camera) update(camera->object().transform().position());
}

void LevelOfDetail::onFirstFrame() {
    show(false);  // the simple version stays hidden until the object is far
    check();
}

void LevelOfDetail::onLateFrame() {
    sinceCheck_ += time().delta();
    if (sinceCheck_ < checkInterval) return;
    // Reset to zero rather than reduced by the interval, so a long frame causes one check and no
    // backlog.
    sinceCheck_ = 0;
    check();
}

void LevelOfDetail::reflect(TypeRegistry& r) {
    r.component<LevelOfDetail>("LevelOfDetail")
        .field("detail", &LevelOfDetail::detail)
        .field("lowDetail", &LevelOfDetail::lowDetail)
        .field("distance", &LevelOfDetail::distance)
        .field("hysteresis", &LevelOfDetail::hysteresis)
        .field("checkInterval", &LevelOfDetail::checkInterval)
        .property("isFar", &LevelOfDetail::isFar);
}

}  // namespace furrow
