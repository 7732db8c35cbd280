#include "sdk/vehicle/DrivingCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace furrow::sdk {

VehicleController* DrivingCamera::target() const {
    if (VehicleController* v = vehicle.get()) return v;
    VehicleManager* m = VehicleManager::instance();
    return m ? m->vehicle() : nullptr;
}

void DrivingCamera::onEnabled() {
    placed_ = false;
    fieldOfView_ = minFieldOfView;
    if (Camera* camera = object().get<Camera>()) {
        ownFieldOfView_ = camera->fieldOfView;
        camera->fieldOfView = fieldOfView_;
    }
    if (VehicleManager* m = VehicleManager::instance()) m->offerCamera(*this);
}

void DrivingCamera::onDisabled() {
    if (Camera* camera = object().get<Camera>(); camera && ownFieldOfView_) camera->fieldOfView = *ownFieldOfView_;
    ownFieldOfView_.reset();
}

void DrivingCamera::snap() { place(1, 1); }

void DrivingCamera::onLateFrame() {
    const float dt = time().delta();
    if (!placed_) {
        snap();
        return;
    }
    place(1 - std::exp(-followSpeed * dt), 1 - std::exp(-fieldOfViewSpeed * dt));
}

glm::vec2 DrivingCamera::extent(const VehicleController& v) {
    sinceMeasured_ += time().delta();
    if (measured_ == &v && sinceMeasured_ < 0.5f) return extent_;
    measured_ = &v;
    sinceMeasured_ = 0;
    const glm::mat4 toVehicle = v.object().transform().worldToLocal();
    std::vector<MeshRenderer*>& parts = parts_;  // kept: measuring again allocates nothing
    parts.clear();
    v.object().getAllInChildren<MeshRenderer>(parts);
    glm::vec2 e(0);
    for (const MeshRenderer* part : parts) {
        if (!part->isLive()) continue;
        const MeshFilter* filter = part->object().get<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh || mesh->empty()) continue;
        const Bounds b = mesh->bounds();
        const glm::mat4 m = toVehicle * part->object().transform().localToWorld();
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z);
            const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
            e = glm::max(e, glm::vec2(-p.z, p.y));
        }
    }
    extent_ = e;
    return e;
}

void DrivingCamera::place(float blend, float fovBlend) {
    VehicleController* v = target();
    if (!v) return;
    const glm::vec2 reach = extent(*v);
    const float distance = std::max(this->distance, reach.x + clearance);
    const float height = std::max(this->height, reach.y + clearance * 0.5f);
    const Transform& vt = v->object().transform();
    const glm::vec3 f = vt.forward();
    // Heading of the vehicle on the ground, plus the horizontal orbit.
    const float heading = std::atan2(f.x, f.z) + glm::radians(orbitX);
    const float elevation = glm::radians(orbitY);
    const glm::quat turn = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    const glm::vec3 back = turn * glm::vec3(0, std::sin(elevation), -std::cos(elevation));
    const glm::vec3 spot = vt.position() + back * distance + glm::vec3(0, height, 0);
    const glm::quat look = turn * glm::angleAxis(glm::radians(pitchAngle + orbitY), glm::vec3(1, 0, 0));

    Transform& t = object().transform();
    t.setPosition(glm::mix(t.position(), spot, blend));
    t.setRotation(glm::slerp(t.rotation(), look, blend));

    const float top = std::max(v->maxSpeed, 1.f);
    const float wanted = minFieldOfView + (maxFieldOfView - minFieldOfView) * std::clamp(v->speed() / top, 0.f, 1.f);
    fieldOfView_ += (wanted - fieldOfView_) * fovBlend;
    if (Camera* camera = object().get<Camera>()) camera->fieldOfView = fieldOfView_;
    placed_ = true;
}

void DrivingCamera::reflect(TypeRegistry& r) {
    r.component<DrivingCamera>("DrivingCamera")
        .field("vehicle", &DrivingCamera::vehicle)
        .field("distance", &DrivingCamera::distance)
        .field("height", &DrivingCamera::height)
        .field("pitchAngle", &DrivingCamera::pitchAngle)
        .field("orbitX", &DrivingCamera::orbitX)
        .field("orbitY", &DrivingCamera::orbitY)
        .field("minFieldOfView", &DrivingCamera::minFieldOfView)
        .field("maxFieldOfView", &DrivingCamera::maxFieldOfView)
        .field("followSpeed", &DrivingCamera::followSpeed)
        .field("clearance", &DrivingCamera::clearance)
        .field("fieldOfViewSpeed", &DrivingCamera::fieldOfViewSpeed)
        .property("fieldOfView", &DrivingCamera::fieldOfView)
        .operation("snap", &DrivingCamera::snap);
}

}  // namespace furrow::sdk
