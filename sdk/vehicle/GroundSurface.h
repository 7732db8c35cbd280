#pragma once
// What the ground is like inside a trigger volume, for the wheels' dust: soil raises a lot, gravel
// some, a road none. Put it on the volume's object (a field's area, the yard); a vehicle's
// WheelDust notices it as the vehicle drives in and out.
#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace furrow {
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class GroundSurface : public Component {
public:
    float dust = 1;  // 0 (none) to 1 (dry soil): scales the dust rate of the wheels on it
    Color color{0.5f, 0.4f, 0.28f, 0.7f};  // the dust's colour

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow::sdk
