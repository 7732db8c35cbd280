#pragma once
// On the driving camera's object: tells the camera while the vehicle works, so that it frames the
// work a little higher and further back: while the current tool is lowered, and while the
// harvester pours grain into the trolley in tow.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

namespace sdk {
class DrivingCamera;
}

class VehicleCameraWork : public Component {
public:
    Ref<sdk::DrivingCamera> cam;  // default: the one on this object

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDisabled() override;
};

}  // namespace furrow
