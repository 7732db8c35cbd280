/*
 * Turns the object toward the camera each frame through lookAt. A frame that finds the camera gone
 * or not live only picks the main camera, and turning resumes on the next.
 */
#include "game/behaviours/LookatCamsera.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

void LookatCamsera::onFirstFrame() {
    if (!camera) camera = Camera::main(world());
}

void LookatCamsera::onFrame() {
    Camera* cam = camera.get();
    if (cam && cam->isLive()) lookAt(object().transform(), cam->object().transform().position());
    else camera = Camera::main(world());
}

void LookatCamsera::reflect(TypeRegistry& r) {
    r.component<LookatCamsera>("LookatCamsera").field("camera", &LookatCamsera::camera);
}

}  // namespace furrow
