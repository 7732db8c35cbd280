/*
 * Works out where a chase camera should stand behind a vehicle and eases the object's position,
 * rotation and field of view there late in each frame. place() finds the vehicle with target(),
 * refreshes its drawn size with measure(), lets sightHeight() raise the camera, then blends
 * towards the result. The measuring has to come first, since distance and height both depend on
 * extent_ and corners_. Enabling clears placed_, so the first late frame with a vehicle jumps to
 * the spot and later ones ease.
 */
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
        // Saved before the next line overwrites it, so that onDisabled() can put it back.
        ownFieldOfView_ = camera->fieldOfView;
        camera->fieldOfView = fieldOfView_;
    }
    if (VehicleManager* m = VehicleManager::instance()) m->offerCamera(*this);
}

void DrivingCamera::onDisabled() {
    // The saved value is empty when no camera was found on enabling, and then nothing is restored.
    if (Camera* camera = object().get<Camera>(); camera && ownFieldOfView_) camera->fieldOfView = *ownFieldOfView_;
    ownFieldOfView_.reset();
}

void DrivingCamera::snap() { place(true); }

void DrivingCamera::onLateFrame() { place(!placed_); }

void DrivingCamera::measure(const VehicleController& v) {
    sinceMeasured_ += time().delta();
    // A different vehicle is measured at once; the same one waits until half a second has added
    // up.
    if (measured_ == &v && sinceMeasured_ < 0.5f) return;
    measured_ = &v;
    sinceMeasured_ = 0;
    const glm::mat4 toVehicle = v.object().transform().worldToLocal();
    std::vector<MeshRenderer*>& parts = parts_;  // kept: measuring again allocates nothing
    parts.clear();
    v.object().getAllInChildren<MeshRenderer>(parts);
    // Starting from zero keeps both extents from going negative, even if everything drawn lies
    // ahead of the origin.
    glm::vec2 e(0);
    corners_.clear();
    for (const MeshRenderer* part : parts) {
        if (!part->isLive()) continue;
        const MeshFilter* filter = part->object().get<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh || mesh->empty()) continue;
        const Bounds b = mesh->bounds();
        const glm::mat4 m = toVehicle * part->object().transform().localToWorld();
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c pick max or min per axis: c = 5 (binary 101) takes max x,
            // min y, max z.
            const glm::vec3 corner(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z);
            const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
            // Forward is +z in this space, so a corner at z = -3 reaches 3 behind the origin.
            e = glm::max(e, glm::vec2(-p.z, p.y));
            if (c & 2) corners_.push_back(p);  // the top corners are what the view must clear
        }
    }
    extent_ = e;
}

float DrivingCamera::sightHeight(float back, float lift) const {
    const float down = glm::radians(pitchAngle + orbitY);
    // A sight line that is level or rising never comes down on the vehicle, so it sets no height.
    if (down <= 0 || corners_.empty()) return 0;
    // The tangent grows without bound towards 90 degrees; capped at 80 it stays below 5.7.
    const float slope = std::tan(std::min(down, glm::radians(80.f)));
    const float orbit = glm::radians(orbitX);
    const glm::vec2 ahead(std::sin(orbit), std::cos(orbit));  // the view's direction in the vehicle's space
    float need = 0;
    for (const glm::vec3& p : corners_) {
        const float along = glm::dot(glm::vec2(p.x, p.z), ahead) + back;
        if (along <= 0) continue;  // behind the camera
        // The sight line drops by slope per metre and must still clear the corner. A corner 2.5
        // high and 5 metres ahead, seen 8 degrees down with 0.4 clearance and no lift, needs about
        // 2.5 + 0.4 + 0.7 = 3.6. Lift is taken off because the orbit already raises the camera by
        // that much.
        need = std::max(need, p.y + sightClearance + along * slope - lift);
    }
    return need;
}

namespace {
float wrapAngle(float a) {
    // Brings an angle into -pi..pi, so a difference goes the shorter way: from 170 to -170 degrees
    // is -340, which becomes +20.
    constexpr float pi = 3.14159265358979f;
    while (a > pi) a -= 2 * pi;
    while (a < -pi) a += 2 * pi;
    return a;
}
}  // namespace

void DrivingCamera::place(bool instant) {
    VehicleController* v = target();
    if (!v) return;
    const float dt = time().delta();
    // The share of the remaining gap to close this frame. The exponential makes two short frames
    // close as much as one long one; rate 6 over 1/60 s gives about 0.095.
    auto blendAt = [&](float rate) { return instant ? 1.f : 1 - std::exp(-rate * dt); };
    measure(*v);
    work_ += ((working_ ? 1.f : 0.f) - work_) * blendAt(followSpeed * 0.5f);

    const float elevation = glm::radians(orbitY);
    // The larger wins, they do not add up: a vehicle reaching 6 behind with 2.5 clearance gives
    // 8.5 instead of the default 7.
    const float distance =
        std::max(this->distance + workDistance * work_, extent_.x + clearance);
    float height = std::max(this->height + workHeight * work_, extent_.y + clearance * 0.5f);
    // Needs the final distance, split by the vertical orbit into its part along the ground and its
    // rise.
    height = std::max(height, sightHeight(distance * std::cos(elevation), distance * std::sin(elevation)));

    const Transform& vt = v->object().transform();
    const glm::vec3 f = vt.forward();
    // Heading of the vehicle on the ground, eased, plus the horizontal orbit.
    const float wanted = std::atan2(f.x, f.z);
    // The inner wrap turns the shorter way round; the outer one keeps the stored heading in range.
    heading_ = instant ? wanted : wrapAngle(heading_ + wrapAngle(wanted - heading_) * blendAt(turnSpeed));
    const float heading = heading_ + glm::radians(orbitX);
    const glm::quat turn = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    const glm::vec3 back = turn * glm::vec3(0, std::sin(elevation), -std::cos(elevation));
    const glm::vec3 spot = vt.position() + back * distance + glm::vec3(0, height, 0);
    // The vertical orbit also tips the view down, so a raised camera still looks towards the
    // vehicle.
    const glm::quat look = turn * glm::angleAxis(glm::radians(pitchAngle + orbitY), glm::vec3(1, 0, 0));

    Transform& t = object().transform();
    const float blend = blendAt(followSpeed);
    t.setPosition(glm::mix(t.position(), spot, blend));
    t.setRotation(glm::slerp(t.rotation(), look, blend));

    // The floor of 1 avoids dividing by zero when the vehicle's top speed is 0.
    const float top = std::max(v->maxSpeed, 1.f);
    const float fov = minFieldOfView + (maxFieldOfView - minFieldOfView) * std::clamp(v->speed() / top, 0.f, 1.f);
    fieldOfView_ += (fov - fieldOfView_) * blendAt(fieldOfViewSpeed);
    if (Camera* camera = object().get<Camera>()) camera->fieldOfView = fieldOfView_;
    // Reached only with a vehicle, so the first jump waits until there is one.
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
        .field("turnSpeed", &DrivingCamera::turnSpeed)
        .field("clearance", &DrivingCamera::clearance)
        .field("sightClearance", &DrivingCamera::sightClearance)
        .field("workDistance", &DrivingCamera::workDistance)
        .field("workHeight", &DrivingCamera::workHeight)
        .field("fieldOfViewSpeed", &DrivingCamera::fieldOfViewSpeed)
        .property("fieldOfView", &DrivingCamera::fieldOfView)
        .property("working", &DrivingCamera::working, &DrivingCamera::setWorking)
        .operation("snap", &DrivingCamera::snap);
}

}  // namespace furrow::sdk
