#pragma once
// A timed camera offset, on the driving camera's object: each StartCameraEffect adds its orbit
// offsets and moves the camera to the remembered distance plus OffsetPos.z; `delay` seconds later
// only the distance is restored. Overlapping effects stack their orbit offsets, and every effect
// schedules its own restore.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class TypeRegistry;

namespace sdk {
class DrivingCamera;
}

class VehicleCameraOffset : public Component {
public:
    Ref<sdk::DrivingCamera> cam;
    glm::vec3 OffsetPos{0};  // x: horizontal orbit, y: vertical orbit, z: distance added
    float delay = 10;        // seconds until the distance is restored
    float orgOrbit = 0;
    float orgDist = 0;

    void StartCameraEffect();
    void rsetOrbitCamera();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
};

}  // namespace furrow
