#pragma once
// The autopilot's player: what it remembers of the level and the controls it works. Its work is
// spread over the files beside this one:
//   Player.cpp        the level from start to end, panels, the engine start and the tool button
//   PlayerTasks.cpp   following the current task, measuring the vehicle and its tool, planning
//   FieldPlan.cpp     the lanes of a field task and the turns between them
//   ZonePlan.cpp      the way into the destination zone of a zone task
//   Steering.cpp      driving the planned path with the player's controls
#include "app/Autopilot.h"
#include "app/Runtime.h"
#include "app/autopilot/Ground.h"
#include "app/autopilot/Path.h"
#include "app/autopilot/SceneView.h"
#include "engine/base/Ref.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/state/GameplayEnums.h"

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class ToolsController;
class GamePlayHandler;
class Button;
namespace sdk { class VehicleController; }

using autopilot::Follower;
using autopilot::PathPoint;
using autopilot::Rect;
using autopilot::V2;

struct Autopilot::Impl {
    Runtime& runtime;
    std::string scene;
    Narrator narrator;

    AutopilotOutcome outcome;
    bool done = true;
    std::vector<int> levels;

    double started = 0;      // game time when the level was loaded
    double startedReal = 0;  // real time then (a game frozen at time scale 0 still gives up)
    int coinsBefore = 0;
    bool clockRunning = false;
    double clockStarted = 0;
    bool allTasksDone = false;
    bool completeShown = false;
    double completeAt = 0;
    double nextTap = 0;  // real time: taps go on while the game is frozen
    double nextPanelTap = 0;

    // The engine start button, while the autopilot holds it.
    Ref<Component> heldButton;
    double holdSince = 0;
    int engineTries = 0;
    double noVehicleSince = -1;

    // The current task as the HUD shows it.
    int taskIndex = -1;
    TaskType kind = TaskType::None;
    int lastCounter = 0;
    int lastQuarter = 0;
    double taskStarted = 0;
    double lastProgress = 0;  // game time of the last progress step (or of the task's start)
    PullType toolSeen = PullType::None;
    int toldDown = 0, toldUp = 0;

    // Driving.
    enum class Mode { Idle, Path, Wait, Recover };
    Mode mode = Mode::Idle;
    Follower follower;
    float turnRadius = 5;
    float halfLength = 2.5f, halfWidth = 1.2f;
    double stuckSince = -1;
    double recoverUntil = 0;
    float recoverSteer = 0;
    std::size_t lastIndex = 0;
    double indexSince = 0;
    double waitSince = 0;
    double insideUpSince = -1;

    // The field of a field task and how it is swept.
    Ref<FieldAreaTrigger> fieldArea;
    Rect area;   // where the tool is lowered (the field area's volume)
    Rect field;  // where the work lies inside it, as the field objects show
    int pass = 0;
    struct Lane {
        float offset = 0;  // across the field (along its short axis)
        float dir = 1;     // +1: driven along the field's long axis, -1: against it
    };
    std::vector<Lane> lanes;                             // still to drive, in order
    float toolWidth = 3, toolBack = 4, toolFront = 0;    // m; back and front from the vehicle's centre
    float entrySpeed = 12, laneSpeed = 20, cruise = 30;  // km/h
    int ploughLeft = 0;                                  // steps the ploughing still needs
    float yawRate = 0.87f;                               // rad/s at full lock

    // The destination of a zone task.
    Rect zone;
    float payloadBack = 0;  // how far behind the vehicle's centre the part that must arrive is
    bool zoneIsArea = false;
    int zoneTries = 0;
    bool creeping = false;

    // Lists a field plan works in, kept from one plan to the next (planning a sweep then costs
    // no allocation once the lists have grown to the level's fields).
    struct Scratch {
        std::vector<SceneObject*> objects;
        std::vector<std::pair<float, float>> left;  // across, along
        struct Row {
            float offset;
            std::size_t first, last;  // the row's objects in `left`
        };
        std::vector<Row> rows;
        std::vector<float> offsets;
        std::vector<std::size_t> order, candidate;
        std::vector<Rect> obstacles, all;
        std::vector<Collider*> colliders;
        autopilot::RouteLists route;
        std::vector<PathPoint> trial;  // leaveAreas' trial turn
        std::vector<PathPoint> path;  // the path before the one being followed, for the next plan
    } scratch;
    // The scene's active objects tagged `tag`, into scratch.objects.
    const std::vector<SceneObject*>& tagged(std::string_view tag);

    Impl(Runtime& r, std::string s, Narrator n) : runtime(r), scene(std::move(s)), narrator(std::move(n)) {
        // Room for a long sweep's path in both lists the paths take turns in (about 60 KB each).
        constexpr std::size_t pathRoom = 4096;
        scratch.path.reserve(pathRoom);
        follower.path.reserve(pathRoom);
        follower.steps.reserve(pathRoom);
        scratch.objects.reserve(1024);  // a field's crops
    }
    // A path builder at `pos` heading `dir`, building in the kept list; followPath hands its
    // points to the follower and keeps the list they replace.
    autopilot::PathBuilder startPath(V2 pos, V2 dir) {
        autopilot::PathBuilder b;
        b.pos = pos;
        b.dir = dir;
        b.radius = turnRadius;
        b.points.swap(scratch.path);
        b.points.clear();
        return b;
    }
    void followPath(autopilot::PathBuilder& b) {
        follower.follow(b.points);
        scratch.path.swap(b.points);
    }

    World& world() { return runtime.world(); }
    double now() { return world().time().gameTime(); }
    double real() { return world().time().realTime(); }
    void say(std::string_view text);
    // Formats on the stack: telling the story costs no allocation.
    template <class... Args>
    void sayf(fmt::format_string<Args...> format, Args&&... args) {
        if (!narrator) return;
        fmt::basic_memory_buffer<char, 256> text;
        fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
        say(std::string_view(text.data(), text.size()));
    }

    void finish(bool completed, std::string why = {});

    // ---- what the vehicle is doing ----

    sdk::VehicleController* vehicle();

    static bool held(const sdk::VehicleController& car);

    void drive(float throttle, float brake, float steer);
    void release();

    // Taps a widget as a finger would; at most one tap every half second.
    bool tap(Component& widget);

    // ---- the level ----

    // `load`: write the choice into the game state and load the scene; else take the level loaded.
    void begin(AutopilotLevel level, bool load);

    void step();

    // Where the level stands, for failure messages.
    std::string where(const ToolsController& tasks) const;

    // True once the level has ended (and the attempt with it).
    bool watchOutcome(GamePlayHandler& flow, const ToolsController& tasks, double t);

    // Panels in the way: the rate-us panel, a tutorial that froze the game.
    bool tapPanels(GamePlayHandler& flow);

    // Holds the engine start button until the vehicle can be driven. True once it can.
    bool startEngine(GamePlayHandler& flow, sdk::VehicleController& car, double t);

    // ---- tasks ----

    void watchTask(ToolsController& tasks, sdk::VehicleController& car, double t);

    // The obstacles on the way: the field areas (crossing one would work the wrong field, or
    // show the objective again) but `except`, and whatever solid stands on the ground (buildings,
    // bales, people).
    void obstaclesBut(const FieldAreaTrigger* except, std::vector<Rect>& out);
    // Room in the plans' obstacle and route lists for every obstacle the loaded scene holds,
    // shown or not, so that no plan of the level allocates.
    void roomForObstacles();

    void measureVehicle(const sdk::VehicleController& car);

    // How wide the implement works and how far behind the vehicle's centre it reaches.
    void measureTool(const ToolsController& tasks, const sdk::VehicleController& car);

    void plan(ToolsController& tasks, sdk::VehicleController& car, bool fresh);

    // ---- field tasks ----

    FieldAreaTrigger* chooseField(const ToolsController& tasks, V2 pos);

    float laneSpacing() const { return std::max(1.f, toolWidth * 0.85f); }

    struct Turn {
        float radius = 0, speed = 0, length = 0;  // m, km/h, m
    };
    // The headland turn onto the parallel lane `lateral` metres away: a half circle as wide as
    // the jump (driven faster the wider it is) with a straight between when it is wider still, or
    // a loop that swings away first when the lanes are closer than the tightest half circle.
    Turn headlandTurn(float lateral) const;

    // The order to drive evenly spaced lanes in (indices into them): in sequence, or interleaved
    // in blocks (0, m, 1, m+1, ...) so that the turns need no loops; whichever turns least long.
    // Into `order`; `candidate` is room for the others tried.
    void laneOrder(const std::vector<float>& offsets, std::vector<std::size_t>& order,
                   std::vector<std::size_t>& candidate) const;

    // The lanes of the next sweep. The first sweep covers the field evenly; later ones drive
    // through what is left of the work (it shows on the field), each lane in the direction in
    // which the implement reaches those objects, or evenly again, half a lane over, when
    // nothing shows (ploughing).
    void planLanes(V2 pos);

    // How far before and past the worked rectangle each lane runs: enough for the implement to
    // clear the far edge, and the same at the near end so that a headland turn ends where the
    // next lane begins.
    float overrun() const { return std::max(toolBack, halfLength) + 1.f; }

    // Where the work lies in the field area, as the player sees it: the ground the task's field
    // objects cover (the lanes run along its longer side); the whole area when none show.
    Rect workRect(const Rect& a);

    void planField(ToolsController& tasks, sdk::VehicleController& car, bool fresh);

    // ---- zone tasks ----

    // The part of the vehicle a zone task brings in: the trolley, for the trolley's tasks.
    float payloadOffset(const ToolsController& tasks, const sdk::VehicleController& car) const;

    void planZone(ToolsController& tasks, sdk::VehicleController& car);

    // Moves on slowly through the zone, for zones that want a part of the vehicle (a hitch, a
    // trolley behind) where the centre stopped short of it.
    void creep(sdk::VehicleController& car);

    // ---- driving ----

    void stop(sdk::VehicleController& car);

    void steer(GamePlayHandler& flow, ToolsController& tasks, sdk::VehicleController& car, double t);

    Button* toolButton(GamePlayHandler& flow);
};

}  // namespace furrow
