#pragma once
// Stop point for the trolley: when it arrives, the vehicle is held, the screen fades in, the
// zone's event fires and a temporary tool becomes the sequencer's current one (the level's own
// tool stays in ToolsController::lastTool, so SetCurrentToolTrolly can return to it).
#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class TypeRegistry;

class TrollyStoper : public Component {
public:
    std::string tagToDetect = "Trolly";
    Tool tool;  // made current on arrival
    CustomeEventonActionComplete onEnter;

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
    void onTriggerLeft(Collider& other) override;
};

}  // namespace furrow
