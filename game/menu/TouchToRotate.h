#pragma once
// The showroom camera: the player orbits the rig around the tractor with a finger or the mouse;
// without a touch it turns on its own (or eases back), within an optional arc of yaw, and the
// camera's field of view narrows while the player holds the view. While the player turns the
// view on the tractor selection screen, the shop's controls can be hidden.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace furrow {

class Camera;
class GameMainMenu;
class SceneObject;
class TypeRegistry;

struct TouchRotation {
    bool useTouchfRoatation = true;
    bool useTouchCurrentPos = false;
    float TouchRotateSpeed = 0.2f;
    std::string touchMouseAxis = "Mouse X";
    int touchIndex = 0;
};
struct SelfRotation {
    bool useSelfRoatation = true;
    float cameraRotateSpeed = 0.2f;
};
struct LimitAngle {
    bool useLimitAngle = false;
    float cameraAngleMin = -60;
    float cameraAngleMax = 60;
    bool backToPos = false;
    float backToPosSpeed = 1;
};
struct FOV {
    bool UseFov = false;
    float normalFiledofView = 60;
    float touchedFiledofView = 50;
    float camFiledofViewSpeed = 2;
};
struct CanvasDisplay {
    bool usePanelDisable = false;
    Ref<SceneObject> panelToDisable;
};

// `angle` (degrees) kept within the arc from `arcMin` to `arcMax`: an angle further from the
// arc's centre than half its width moves onto the nearer end, along the shortest way.
float clampAngleIntoArc(float angle, float arcMin, float arcMax);

class TouchToRotate : public Component {
public:
    TouchRotation cameraTouchRotation;
    SelfRotation cameraSelfRotation;
    LimitAngle cameraAngles;
    FOV cameraFiledOfView;
    CanvasDisplay panelDisplay;
    Ref<SceneObject> cameratoRotate;
    Ref<SceneObject> rotateAroud;
    Ref<GameMainMenu> mainMenu;

    float x = 0;
    bool touchDetected = false;
    float orgAngleMin = 0;
    float orgAngleMax = 0;
    glm::vec3 orgPos{0};
    bool isCalled = false;

    void SetMinMax();
    void SetMinMaxCurrent();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void readTouches(float dt);
    void turnAboutPivot(float degrees);
    float yaw() const;
    void setYaw(float degrees);

    Ref<Camera> camera_;
};

}  // namespace furrow
