#pragma once
// What each kind of task is, in one table: whether it is field work (a tool sweeps a field), the
// tag of the field objects its tool works on, and the speed the vehicle must beat for a contact
// to count. The field-work components, the autopilot and the scene generator's drive check (through
// the script console's task_kind) all read it.
#include "game/state/GameplayEnums.h"

namespace furrow {

struct TaskKind {
    TaskType type;
    bool fieldWork;
    const char* workedTag;  // field work only; "" otherwise
    float speed;            // km/h, strictly faster counts; 0 when not field work
};

inline constexpr TaskKind taskKinds[] = {
    {TaskType::None, false, "", 0},
    {TaskType::Plowing, true, "plowing", 5.0f},
    {TaskType::Seeding, true, "seeding", 6.5f},
    {TaskType::Watering, true, "crop", 7.0f},
    {TaskType::Spraying, true, "crop", 7.0f},
    {TaskType::Harvesting, true, "crop", 9.0f},
    {TaskType::Graining, false, "", 0},
    {TaskType::AttachingTool, false, "", 0},
    {TaskType::DeAttachingTool, false, "", 0},
    {TaskType::AttachTrolly, false, "", 0},
    {TaskType::Trolly_to_Harvester, false, "", 0},
    {TaskType::Trolly_to_WareHouse, false, "", 0},
    {TaskType::Parking, false, "", 0},
    {TaskType::GrassCutting, true, "crop", 7.0f},
};

// The row of `type`; the None row for a value outside the table.
constexpr const TaskKind& taskKind(TaskType type) {
    for (const TaskKind& k : taskKinds)
        if (k.type == type) return k;
    return taskKinds[0];
}

}  // namespace furrow
