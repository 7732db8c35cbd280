#pragma once
// The stream of grain while it pours: from the harvester's pipe into the trolley, and out of the
// trolley at the warehouse. It sits on a ParticleEffect at the spout and flows while the current
// task is one of `tasks` and its progress moved within the last `holdSeconds` (the grain station
// steps it while the trolley stands under the pipe); it dries up when the pouring stops or the
// task ends. The effect keeps playing and only its rate changes, so nothing is made while it flows.
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"

#include <vector>

namespace furrow {

class TypeRegistry;

class GrainStream : public Component {
public:
    std::vector<TaskType> tasks{TaskType::Graining, TaskType::Trolly_to_WareHouse};
    float rate = 90;            // particles per second while grain flows
    float holdSeconds = 0.25f;  // game time the stream runs on after the last progress step

    bool flowing() const { return flowing_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    int lastCounter_ = -1;
    int lastTask_ = -1;
    double lastStep_ = -1e9;
    bool flowing_ = false;
};

}  // namespace furrow
