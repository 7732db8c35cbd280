/*
 * Answers the autopilot's questions about the scene and the task table: whether an object is
 * shown, what a kind of task needs, which button would set off an operation. Nothing is cached
 * here. Each call looks afresh, so a result holds only for the moment it was asked for.
 */
#include "app/autopilot/SceneView.h"

#include "engine/core/SceneEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/state/TaskKinds.h"

#include <algorithm>
#include <chrono>

namespace furrow::autopilot {

bool isShown(const Ref<SceneObject>& object) {
    const SceneObject* o = object.get();
    return o && o->activeInHierarchy();
}

bool isFieldTask(TaskType kind) { return taskKind(kind).fieldWork; }

// The tag of the field objects a field task works on.
const char* workedTag(TaskType kind) { return taskKind(kind).workedTag; }

// The speed (km/h) the implement must beat for the work to count.
float workSpeed(TaskType kind) { return taskKind(kind).speed; }

std::string taskName(TaskType kind) { return enumeratorName(taskTypeNames, static_cast<std::int32_t>(kind)); }

bool hasLiveCollider(const SceneObject& object) {
    bool live = false;
    object.visitAll<Collider>([&](const Collider* c) { live = live || c->isLive(); });
    return live;
}

// A live button whose click calls one of `operations`.
Button* buttonCalling(const World& world, std::initializer_list<std::string_view> operations,
                      const SceneObject* under, std::initializer_list<std::string_view> excluded) {
    auto among = [](std::initializer_list<std::string_view> list, const std::string& operation) {
        return std::find(list.begin(), list.end(), operation) != list.end();
    };
    Button* found = nullptr;
    world.forEachLive<Button>([&](Button* b) {
        if (found || !b->interactable) return;
        // A button on `under` itself counts as well as those below it; a null `under` searches the
        // whole world.
        if (under && !under->isAncestorOf(b->object()) && under != &b->object()) return;
        const auto& calls = b->onClick.calls;
        const bool wanted = std::any_of(calls.begin(), calls.end(), [&](const EventCall& c) { return among(operations, c.operation); });
        const bool refused = std::any_of(calls.begin(), calls.end(), [&](const EventCall& c) { return among(excluded, c.operation); });
        // One excluded call rules the button out even if another of its calls is wanted. The first
        // match in visiting order wins.
        if (wanted && !refused) found = b;
    });
    return found;
}

// The steady clock does not jump when the system time is set, but its zero is arbitrary, so only
// differences between two readings mean anything.
double wallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace furrow::autopilot
