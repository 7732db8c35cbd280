/*
 * Turns a camera rig from finger movement or, when idle, by its own drift or an easing back to yaw
 * 0. Each frame readTouches first updates the turn step `x` and touchDetected, then onFrame
 * chooses how to apply them: an orbit about the pivot, or a yaw held within an arc. The arc is
 * either the configured one or one centred on the yaw at which the touch began. `x` carries over
 * between frames, so that turning speeds up and slows down smoothly.
 */
#include "game/menu/TouchToRotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/menu/GameMainMenu.h"
#include "game/menu/MenuSupport.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace furrow {

namespace {

// The clamp on `t` stops a long frame from overshooting: a rate of 3 over 0.5 s gives 1.5, which
// counts as 1 and lands on `b`.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

// The signed shortest turn from `from` to `to`, in -180..180.
float deltaAngle(float from, float to) {
    // fmod keeps the sign of its input, so the remainder can lie on either side of zero and both
    // corrections are needed. From 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

float clampAngleIntoArc(float angle, float arcMin, float arcMax) {
    // `h` is half the arc's width and `m` its centre. For -60..60: -120 + 180 = 60, 60 - 180 =
    // -120, so the width is 120, `h` is 60 and `m` is 0.
    const float h = std::fabs(std::fmod(arcMin - arcMax + 180.f, 360.f) - 180.f) / 2.f;
    const float m = arcMin + h;
    const float d = deltaAngle(m, angle);
    // An angle inside the arc comes back as given, not folded: 350 in -60..60 is 10 from the
    // centre and stays 350.
    if (std::fabs(d) <= h) return angle;
    // Only the excess is taken off. For -60..60, 75 is 15 too far and becomes 60; 290 lies 70
    // below the centre and becomes 300, the same direction as -60.
    return angle - (d > 0 ? 1.f : -1.f) * (std::fabs(d) - h);
}

void TouchToRotate::onFirstFrame() {
    if (SceneObject* rig = cameratoRotate.get()) {
        camera_ = rig->getInChildren<Camera>(true);
        // Recorded before this component first moves the rig; the fixed arc puts the rig back
        // here.
        orgPos = rig->transform().position();
    }
    SetMinMax();
}

void TouchToRotate::SetMinMax() {
    orgAngleMin = cameraAngles.cameraAngleMin;
    orgAngleMax = cameraAngles.cameraAngleMax;
}

// Centres the arc on the current yaw, folded into -180..180 first. At yaw 350 with limits -60 and
// 60, the centre is -10 and the arc -70..50.
void TouchToRotate::SetMinMaxCurrent() {
    const float a = deltaAngle(0, yaw());
    orgAngleMin = a - std::fabs(cameraAngles.cameraAngleMin);
    orgAngleMax = a + cameraAngles.cameraAngleMax;
}

float TouchToRotate::yaw() const {
    const SceneObject* rig = cameratoRotate.get();
    return rig ? rig->transform().localEulerAngles().y : 0;
}

// Replaces only the local yaw; pitch, roll and position stay, so the rig turns on the spot.
void TouchToRotate::setYaw(float degrees) {
    SceneObject* rig = cameratoRotate.get();
    if (!rig) return;
    glm::vec3 e = rig->transform().localEulerAngles();
    e.y = degrees;
    rig->transform().setLocalEulerAngles(e);
}

void TouchToRotate::turnAboutPivot(float degrees) {
    SceneObject* rig = cameratoRotate.get();
    if (!rig) return;
    // With no pivot object the rig is its own pivot: the offset is zero, so it turns in place
    // about the world's up axis.
    const glm::vec3 pivot = rotateAroud ? rotateAroud->transform().position() : rig->transform().position();
    const glm::vec3 up = rotateAroud ? rotateAroud->transform().up() : glm::vec3(0, 1, 0);
    // angleAxis takes radians and expects a unit axis.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(up));
    Transform& t = rig->transform();
    // The offset from the pivot and the rotation get the same turn, so the rig keeps its distance
    // and its view of the pivot.
    t.setPosition(pivot + turn * (t.position() - pivot));
    t.setRotation(turn * t.rotation());
}

void TouchToRotate::readTouches(float dt) {
    const Input* input = world().service<Input>();
    const std::vector<Input::Pointer> touches = input ? input->touches() : std::vector<Input::Pointer>{};
    Camera* cam = camera_.get();
    if (touches.empty()) {
        // Eases from the last swipe's step into the idle drift instead of jumping to it.
        if (cameraSelfRotation.useSelfRoatation) x = lerp(x, cameraSelfRotation.cameraRotateSpeed, dt);
        if (cameraFiledOfView.UseFov && cam)
            cam->fieldOfView = lerp(cam->fieldOfView, cameraFiledOfView.normalFiledofView, dt * cameraFiledOfView.camFiledofViewSpeed);
        touchDetected = false;
        return;
    }
    const EventSystem* events = world().service<EventSystem>();
    const Input::Pointer& first = touches.front();
    // A finger on the UI, or a focused field, leaves `x` and touchDetected as they were in the
    // previous frame.
    if (events && (events->isPointerOverUi(first.id) || events->focusedField())) return;
    // The finger asked for may not be down: fall back to the last one that is.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, cameraTouchRotation.touchIndex)),
                                                    touches.size() - 1);
    // The first finger decides whether this counts as a turn, even when touchIndex takes the
    // movement from another one.
    if (first.held && first.delta != glm::vec2(0)) {
        const float speed = cameraTouchRotation.TouchRotateSpeed;
        // The speed acts twice, as scale and as easing rate. At 0.2, a delta of 50 aims for 10;
        // with dt 0.02 the step goes from 0 to 0.04 in this frame.
        x = lerp(x, touches[index].delta.x * speed, dt * speed);
        if (cameraFiledOfView.UseFov && cam)
            cam->fieldOfView = lerp(cam->fieldOfView, cameraFiledOfView.touchedFiledofView, dt * cameraFiledOfView.camFiledofViewSpeed);
        touchDetected = true;
    }
}

void TouchToRotate::onFrame() {
    const float dt = time().delta();
    if (cameraTouchRotation.useTouchfRoatation) readTouches(dt);

    if (!touchDetected) {
        // Lets the next touch capture a new arc.
        isCalled = false;
        // The idle drift takes precedence over easing back. Easing aims at the nearest full turn:
        // from 350 it heads for 360, not down through 180.
        if (cameraSelfRotation.useSelfRoatation) turnAboutPivot(x);
        else if (cameraAngles.backToPos) setYaw(lerp(yaw(), yaw() - deltaAngle(0, yaw()), dt * 3));
    } else if (cameraAngles.useLimitAngle) {
        // The fixed arc rereads its limits each frame and pins the rig to its starting position,
        // since an idle orbit may have carried it away.
        if (!cameraTouchRotation.useTouchCurrentPos) {
            SetMinMax();
            if (SceneObject* rig = cameratoRotate.get()) rig->transform().setPosition(orgPos);
        } else if (!isCalled) {
            // Captured once per touch. Doing it each frame would move the arc along with the yaw,
            // and the limit would never bite.
            isCalled = true;
            SetMinMaxCurrent();
        }
        setYaw(clampAngleIntoArc(yaw() + x, orgAngleMin, orgAngleMax));
    } else {
        turnAboutPivot(x);
    }

    const GameMainMenu* menu = mainMenu.get();
    // Hides the panel during a turn and shows it again afterwards. On other screens the panel is
    // left alone.
    if (panelDisplay.usePanelDisable && menu && menu->openedScreenType == ScreenType::TractorSelection)
        setActive(panelDisplay.panelToDisable, !touchDetected);
}

void TouchToRotate::reflect(TypeRegistry& r) {
    // The five settings structs have no reflect of their own, so they are registered here with the
    // component that holds them.
    r.record<TouchRotation>("TouchRotation")
        .field("useTouchfRoatation", &TouchRotation::useTouchfRoatation)
        .field("useTouchCurrentPos", &TouchRotation::useTouchCurrentPos)
        .field("TouchRotateSpeed", &TouchRotation::TouchRotateSpeed)
        .field("touchMouseAxis", &TouchRotation::touchMouseAxis)
        .field("touchIndex", &TouchRotation::touchIndex);
    r.record<SelfRotation>("SelfRotation")
        .field("useSelfRoatation", &SelfRotation::useSelfRoatation)
        .field("cameraRotateSpeed", &SelfRotation::cameraRotateSpeed);
    r.record<LimitAngle>("LimitAngle")
        .field("useLimitAngle", &LimitAngle::useLimitAngle)
        .field("cameraAngleMin", &LimitAngle::cameraAngleMin)
        .field("cameraAngleMax", &LimitAngle::cameraAngleMax)
        .field("backToPos", &LimitAngle::backToPos)
        .field("backToPosSpeed", &LimitAngle::backToPosSpeed);
    r.record<FOV>("FOV")
        .field("UseFov", &FOV::UseFov)
        .field("normalFiledofView", &FOV::normalFiledofView)
        .field("touchedFiledofView", &FOV::touchedFiledofView)
        .field("camFiledofViewSpeed", &FOV::camFiledofViewSpeed);
    r.record<CanvasDisplay>("CanvasDisplay")
        .field("usePanelDisable", &CanvasDisplay::usePanelDisable)
        .field("panelToDisable", &CanvasDisplay::panelToDisable);
    using T = TouchToRotate;
    // camera_ is not registered; onFirstFrame looks it up from the rig.
    r.component<T>("TouchToRotate")
        .field("cameraTouchRotation", &T::cameraTouchRotation)
        .field("cameraSelfRotation", &T::cameraSelfRotation)
        .field("cameraAngles", &T::cameraAngles)
        .field("cameraFiledOfView", &T::cameraFiledOfView)
        .field("panelDisplay", &T::panelDisplay)
        .field("cameratoRotate", &T::cameratoRotate)
        .field("rotateAroud", &T::rotateAroud)
        .field("mainMenu", &T::mainMenu)
        .field("x", &T::x)
        .field("touchDetected", &T::touchDetected)
        .field("orgAngleMin", &T::orgAngleMin)
        .field("orgAngleMax", &T::orgAngleMax)
        .field("orgPos", &T::orgPos)
        .field("isCalled", &T::isCalled)
        .operation("SetMinMax", &T::SetMinMax)
        .operation("SetMinMaxCurrent", &T::SetMinMaxCurrent);
}

}  // namespace furrow
