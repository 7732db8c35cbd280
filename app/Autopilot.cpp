#include "app/Autopilot.h"

#include "app/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/farming/EngineStartButton.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/ToolsController.h"
#include "game/level/GamePlayHandler.h"
#include "game/state/GameManager.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace furrow {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float kmh = 1 / 3.6f;  // km/h in m/s

// ---------------------------------------------------------------------------------------------
// Ground geometry. Everything the autopilot plans lies on the ground plane: x and z of the world.

using V2 = glm::vec2;

V2 flat(glm::vec3 p) { return {p.x, p.z}; }
// The direction a quarter turn to the right of `d` (forward +z, right +x).
V2 rightOf(V2 d) { return {d.y, -d.x}; }
// `d` turned by `angle` radians, to the right when positive.
V2 turned(V2 d, float angle) { return d * std::cos(angle) + rightOf(d) * std::sin(angle); }
// The angle from direction `from` to direction `to`, positive when `to` lies to the right.
float angleTo(V2 from, V2 to) { return std::atan2(glm::dot(to, rightOf(from)), glm::dot(to, from)); }
V2 unit(V2 d) {
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : V2(0, 1);
}

// A rectangle on the ground: a field area, a zone, an obstacle.
struct Rect {
    V2 centre{0}, u{1, 0}, w{0, 1};  // unit axes; u is the long one
    float hu = 0, hw = 0;            // half extents along u and w

    V2 local(V2 p) const {
        const V2 d = p - centre;
        return {glm::dot(d, u), glm::dot(d, w)};
    }
    V2 at(float along, float across) const { return centre + u * along + w * across; }
    bool contains(V2 p, float margin = 0) const {
        const V2 l = local(p);
        return std::abs(l.x) <= hu + margin && std::abs(l.y) <= hw + margin;
    }
    Rect inflated(float margin) const {
        Rect r = *this;
        r.hu += margin;
        r.hw += margin;
        return r;
    }
};

// The ground footprint of a collider as it stands now.
std::optional<Rect> footprint(const Collider& collider) {
    const WorldShape shape = collider.worldShape();
    Rect r;
    if (shape.kind == WorldShape::Kind::Sphere) {
        r.centre = flat(shape.sphere.centre);
        r.hu = r.hw = shape.sphere.radius;
        return r;
    }
    const OrientedBox& box = shape.box;
    std::array<int, 3> axes{0, 1, 2};
    // The two axes that lie most along the ground span the footprint.
    std::sort(axes.begin(), axes.end(),
              [&](int a, int b) { return std::abs(box.axis[a].y) < std::abs(box.axis[b].y); });
    V2 a = flat(box.axis[axes[0]]), b = flat(box.axis[axes[1]]);
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return std::nullopt;
    float ha = box.half[axes[0]] * glm::length(a), hb = box.half[axes[1]] * glm::length(b);
    a = unit(a);
    b = unit(b);
    if (ha < hb) {
        std::swap(a, b);
        std::swap(ha, hb);
    }
    r.centre = flat(box.centre);
    r.u = a;
    r.w = b;
    r.hu = ha;
    r.hw = hb;
    return r;
}

// Whether the segment a-b passes through the inside of `r` (Liang-Barsky clipping).
bool crosses(const Rect& r, V2 a, V2 b) {
    const V2 p = r.local(a), d = r.local(b) - p;
    float t0 = 0, t1 = 1;
    auto clip = [&](float den, float num) {  // keeps den * t <= num
        if (std::abs(den) < 1e-9f) return num >= 0;
        const float t = num / den;
        if (den > 0) t1 = std::min(t1, t);
        else t0 = std::max(t0, t);
        return t0 <= t1;
    };
    return clip(-d.x, p.x + r.hu) && clip(d.x, r.hu - p.x) && clip(-d.y, p.y + r.hw) && clip(d.y, r.hw - p.y) &&
           t1 - t0 > 1e-4f;
}

// The corners to drive by on the way from `from` to `to` around `obstacles` (shortest way
// through the corners of the obstacles), ending with `to`.
std::vector<V2> routeAround(V2 from, V2 to, const std::vector<Rect>& obstacles) {
    // An obstacle holding the start only bars the ways that come back into it (the way out of a
    // rectangle never re-enters it); one holding the goal only the ways that leave it again.
    auto clear = [&](V2 a, V2 b, bool fromStart, bool toGoal) {
        for (const Rect& r : obstacles) {
            if ((fromStart && r.contains(from)) || (toGoal && r.contains(to))) continue;
            if (crosses(r, a, b)) return false;
        }
        return true;
    };
    if (clear(from, to, true, true)) return {to};
    std::vector<V2> nodes{from, to};
    for (const Rect& r : obstacles)
        for (float su : {-1.f, 1.f})
            for (float sw : {-1.f, 1.f}) {
                const V2 corner = r.at(su * (r.hu + 0.5f), sw * (r.hw + 0.5f));
                if (std::none_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return o.contains(corner); }))
                    nodes.push_back(corner);
            }
    const std::size_t n = nodes.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    for (std::size_t round = 0; round < n; ++round) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(cost[i]) && (best == n || cost[i] < cost[best])) best = i;
        if (best == n || best == 1) break;
        done[best] = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i]) continue;
            const float c = cost[best] + glm::length(nodes[i] - nodes[best]);
            if (c < cost[i] && clear(nodes[best], nodes[i], best == 0, i == 1)) {
                cost[i] = c;
                previous[i] = static_cast<int>(best);
            }
        }
    }
    if (previous[1] < 0) return {to};  // boxed in: go straight and let the stuck recovery work
    std::vector<V2> way;
    for (int i = 1; i > 0; i = previous[static_cast<std::size_t>(i)]) way.push_back(nodes[static_cast<std::size_t>(i)]);
    std::reverse(way.begin(), way.end());
    return way;
}

// ---------------------------------------------------------------------------------------------
// Paths: points half a metre apart, each with the speed to drive there (km/h) and the field lane
// it belongs to (-1 for the ways between).

struct PathPoint {
    V2 p{0};
    float speed = 0;
    int lane = -1;
};

// Lays a drivable path: straight runs and arcs no tighter than `radius`.
struct PathBuilder {
    V2 pos{0}, dir{0, 1};
    float radius = 5;
    std::vector<PathPoint> points;
    static constexpr float spacing = 0.5f;

    void emit(float speed, int lane) { points.push_back({pos, speed, lane}); }

    void straight(float length, float speed, int lane = -1) {
        if (length <= 0) return;
        const int n = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        for (int k = 0; k < n; ++k) {
            pos += dir * (length / static_cast<float>(n));
            emit(speed, lane);
        }
    }

    // Turns by `angle` radians (to the right when positive) on a circle of `radius`.
    void arc(float angle, float speed, int lane = -1) {
        if (std::abs(angle) < 1e-4f) return;
        const V2 side = angle > 0 ? rightOf(dir) : -rightOf(dir);
        const V2 centre = pos + side * radius;
        const V2 spoke = pos - centre, heading = dir;
        const int n = std::max(1, static_cast<int>(std::ceil(radius * std::abs(angle) / spacing)));
        for (int k = 1; k <= n; ++k) {
            const float phi = angle * static_cast<float>(k) / static_cast<float>(n);
            pos = centre + turned(spoke, phi);
            dir = turned(heading, phi);
            emit(speed, lane);
        }
    }

    // Turns towards `target` as tightly as allowed, then drives straight to it.
    void to(V2 target, float speed, float turnSpeed, int lane = -1) {
        constexpr float stepAngle = 3 * pi / 180;
        for (int tries = 0; tries < 3; ++tries) {
            float a = angleTo(dir, target - pos);
            if (glm::length(target - pos) < 0.5f || std::abs(a) < stepAngle) break;
            const V2 centre = pos + (a > 0 ? rightOf(dir) : -rightOf(dir)) * radius;
            if (glm::length(target - centre) < radius * 1.05f) {
                // The target lies inside the turning circle: move on first, then turn.
                straight(radius * 1.5f, turnSpeed, lane);
                continue;
            }
            const float side = a > 0 ? 1.f : -1.f;
            for (int k = 0; k < 130 && side * a > stepAngle; ++k) {
                arc(side * stepAngle, turnSpeed, lane);
                a = angleTo(dir, target - pos);
            }
            break;
        }
        const V2 d = target - pos;
        if (glm::length(d) < 1e-3f) return;
        dir = unit(d);
        straight(glm::length(d), speed, lane);
    }

    // A headland turn onto the parallel lane `lateral` metres to the side (right when positive),
    // ending at the same point along the lanes, heading back. Lanes far enough apart get two
    // quarter turns with a straight between; close ones a loop that first swings away.
    void uTurn(float lateral, float speed) {
        const float r = radius, side = lateral >= 0 ? 1.f : -1.f, d = std::abs(lateral);
        if (d >= 2 * r) {
            arc(side * pi / 2, speed);
            straight(d - 2 * r, speed);
            arc(side * pi / 2, speed);
        } else {
            const float theta = std::acos(std::clamp((d + 2 * r) / (4 * r), -1.f, 1.f));
            arc(-side * theta, speed);
            arc(side * (pi + 2 * theta), speed);
            arc(-side * theta, speed);
        }
    }
};

// How far from `p` along the unit direction `d` the edge of `r` is (0 when `p` is outside).
float distanceOut(const Rect& r, V2 p, V2 d) {
    if (!r.contains(p)) return 0;
    const V2 l = r.local(p), dl{glm::dot(d, r.u), glm::dot(d, r.w)};
    float t = std::numeric_limits<float>::infinity();
    if (std::abs(dl.x) > 1e-4f) t = std::min(t, ((dl.x > 0 ? r.hu : -r.hu) - l.x) / dl.x);
    if (std::abs(dl.y) > 1e-4f) t = std::min(t, ((dl.y > 0 ? r.hw : -r.hw) - l.y) / dl.y);
    return std::isfinite(t) ? std::max(0.f, t) : 0.f;
}

// The way out of the areas the vehicle stands in, towards `goal`: it turns towards the goal
// where the turn stays well inside the area (else it first goes on a little), then leaves
// straight, so that it crosses the edge once (turning near the edge could leave the area and
// come back into it). `inset` is how far inside the edge a turn must stay.
void leaveAreas(PathBuilder& b, const std::vector<Rect>& areas, V2 goal, float inset, float speed, float turnSpeed) {
    constexpr float stepAngle = 3 * pi / 180;
    for (int guard = 0; guard < 40; ++guard) {
        const auto in = std::find_if(areas.begin(), areas.end(), [&](const Rect& r) { return r.contains(b.pos); });
        if (in == areas.end()) return;
        const Rect safe = in->inflated(-inset);
        float a = angleTo(b.dir, goal - b.pos);
        if (std::abs(a) > 5 * stepAngle) {
            PathBuilder trial = b;
            trial.points.clear();
            const float side = a > 0 ? 1.f : -1.f;
            bool inside = true;
            for (int k = 0; k < 130 && side * a > stepAngle && inside; ++k) {
                trial.arc(side * stepAngle, turnSpeed);
                a = angleTo(trial.dir, goal - trial.pos);
                inside = safe.contains(trial.pos);
            }
            if (!inside) {
                b.straight(2, turnSpeed);
                continue;
            }
            b.points.insert(b.points.end(), trial.points.begin(), trial.points.end());
            b.pos = trial.pos;
            b.dir = trial.dir;
        }
        b.straight(distanceOut(*in, b.pos, b.dir) + 1, speed);
    }
}

// Follows a path by pure pursuit: steers for a point a little ahead on the path and keeps to the
// path's speeds, slowing in time for slower stretches.
struct Follower {
    std::vector<PathPoint> path;
    std::size_t index = 0;
    bool finished = true;

    struct Controls {
        float throttle = 0, brake = 0, steer = 0;
        float targetSpeed = 0;  // km/h
    };

    void follow(std::vector<PathPoint> p) {
        path = std::move(p);
        index = 0;
        finished = path.empty();
    }
    int lane() const { return finished || path.empty() ? -1 : path[index].lane; }

    // `speed` km/h with its sign, `yawRate` and `fullSteer` describe how the vehicle turns.
    Controls update(V2 pos, V2 forward, float speed, float maxYawRate, float fullSteerSpeed) {
        Controls c;
        if (finished) return c;
        // How far along the path the vehicle has come: the nearest point a little way ahead.
        const std::size_t window = std::min(path.size(), index + 60);
        float best = glm::length(path[index].p - pos);
        for (std::size_t i = index + 1; i < window; ++i)
            if (const float d = glm::length(path[i].p - pos); d < best) {
                best = d;
                index = i;
            }
        const float v = std::abs(speed) * kmh;
        const float lookahead = std::clamp(2.5f + 0.35f * v, 3.f, 7.f);
        std::size_t t = index;
        while (t + 1 < path.size() && glm::length(path[t].p - pos) < lookahead) ++t;
        const V2 target = path[t].p;
        const bool last = t + 1 == path.size();
        if (last && glm::length(target - pos) < 1.0f) {
            finished = true;
            c.brake = std::abs(speed) > 0.5f ? 1.f : 0.f;
            return c;
        }

        // Speed: the slowest stretch within braking reach decides.
        constexpr float deceleration = 2.5f;  // m/s², well inside what the brakes give
        float wanted = path[index].speed * kmh, run = 0;
        for (std::size_t i = index; i < path.size() && run < 40; ++i) {
            if (i > index) run += glm::length(path[i].p - path[i - 1].p);
            const float vi = path[i].speed * kmh;
            wanted = std::min(wanted, std::sqrt(vi * vi + 2 * deceleration * run));
        }
        if (last) {
            const float rest = glm::length(path.back().p - pos);
            wanted = std::min(wanted, std::sqrt(std::max(0.f, 2 * deceleration * (rest - 0.8f))) + 0.4f);
        }
        c.targetSpeed = wanted / kmh;

        // Steering: the curvature of the arc through the target point, as a share of the
        // vehicle's full lock at this speed.
        const V2 toTarget = target - pos;
        const float alpha = angleTo(forward, toTarget);
        const float distance = std::max(glm::length(toTarget), 0.5f);
        const float curvature = 2 * std::sin(alpha) / distance;
        const float yawMax = glm::radians(maxYawRate);
        const float full = std::max(fullSteerSpeed * kmh, 0.1f);
        float steer = yawMax > 0 ? curvature * std::max(v, full) / yawMax : 0;
        if (std::abs(alpha) > pi / 2) steer = alpha > 0 ? 1.f : -1.f;
        c.steer = std::clamp(steer, -1.f, 1.f);

        const float s = speed;  // km/h, signed
        const float goal = c.targetSpeed;
        if (s < goal - 0.2f) c.throttle = std::clamp((goal - s) / 4 + 0.1f, 0.f, 1.f);
        else if (s > goal + 1.5f && s > 0.5f) c.brake = std::clamp((s - goal) / 8, 0.15f, 1.f);
        return c;
    }
};

// ---------------------------------------------------------------------------------------------
// Reading the scene as a player sees it.

bool isShown(const Ref<SceneObject>& object) {
    const SceneObject* o = object.get();
    return o && o->activeInHierarchy();
}

bool isFieldTask(TaskType kind) {
    switch (kind) {
        case TaskType::Plowing:
        case TaskType::Seeding:
        case TaskType::Watering:
        case TaskType::Spraying:
        case TaskType::Harvesting:
        case TaskType::GrassCutting: return true;
        default: return false;
    }
}

// The tag of the field objects a field task works on.
const char* workedTag(TaskType kind) {
    switch (kind) {
        case TaskType::Plowing: return "plowing";
        case TaskType::Seeding: return "seeding";
        default: return "crop";
    }
}

// The speed (km/h) the implement must beat for the work to count.
float workSpeed(TaskType kind) {
    switch (kind) {
        case TaskType::Plowing: return 5;
        case TaskType::Seeding: return 6.5f;
        case TaskType::Harvesting: return 9;
        default: return 7;
    }
}

std::string taskName(TaskType kind) { return enumeratorName(taskTypeNames, static_cast<std::int32_t>(kind)); }

bool hasLiveCollider(const SceneObject& object) {
    for (const Collider* c : object.getAll<Collider>())
        if (c->isLive()) return true;
    return false;
}

// A live button whose click calls one of `operations`.
Button* buttonCalling(const World& world, std::initializer_list<std::string_view> operations,
                      const SceneObject* under = nullptr) {
    for (Button* b : world.findAll<Button>()) {
        if (!b->isLive() || !b->interactable) continue;
        if (under && !under->isAncestorOf(b->object()) && under != &b->object()) continue;
        for (const EventCall& call : b->onClick.calls)
            if (std::find(operations.begin(), operations.end(), call.operation) != operations.end()) return b;
    }
    return nullptr;
}

double wallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

// ---------------------------------------------------------------------------------------------

std::optional<ModeType> parseModeName(std::string_view text) {
    std::string lower;
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const EnumeratorName& e : modeTypeNames) {
        if (e.value < 0) continue;
        std::string name;
        for (const char* c = e.name; *c; ++c)
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        if (lower == name || lower == std::to_string(e.value)) return static_cast<ModeType>(e.value);
    }
    return std::nullopt;
}

std::string modeName(ModeType mode) { return enumeratorName(modeTypeNames, static_cast<std::int32_t>(mode)); }

std::string AutopilotOutcome::line() const {
    const std::string head = fmt::format("{} {}", modeName(level.mode), level.level);
    if (!completed) return head + ": failed: " + failure;
    return fmt::format("{}: completed in {} s, {} s left, +{} coins", head,
                       static_cast<int>(std::lround(playedSeconds)), static_cast<int>(std::floor(secondsLeft)), coins);
}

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

    Impl(Runtime& r, std::string s, Narrator n) : runtime(r), scene(std::move(s)), narrator(std::move(n)) {}

    World& world() { return runtime.world(); }
    double now() { return world().time().gameTime(); }
    double real() { return world().time().realTime(); }
    void say(const std::string& text) {
        if (narrator) narrator(text);
    }

    void finish(bool completed, std::string why = {}) {
        outcome.completed = completed;
        outcome.failure = std::move(why);
        outcome.gameSeconds = now() - started;
        done = true;
        release();
        if (!completed) say(fmt::format("  the level is lost: {}", outcome.failure));
    }

    // ---- what the vehicle is doing ----

    sdk::VehicleController* vehicle() {
        sdk::VehicleManager* manager = sdk::VehicleManager::instance();
        return manager ? manager->vehicle() : nullptr;
    }

    static bool held(const sdk::VehicleController& car) {
        const RigidBody* body = car.body();
        return (body && body->isKinematic) || !car.enabled() || !car.canControl || !car.engineRunning;
    }

    void drive(float throttle, float brake, float steer) {
        if (sdk::VehicleController* car = vehicle()) car->setHeldInput(throttle, brake, steer);
    }
    void release() {
        drive(0, 0, 0);
        if (Component* button = heldButton.get())
            if (auto* events = world().service<EventSystem>()) events->release(*button);
        heldButton = nullptr;
    }

    // Taps a widget as a finger would; at most one tap every half second.
    bool tap(Component& widget) {
        if (real() < nextTap) return false;
        auto* events = world().service<EventSystem>();
        if (!events) return false;
        events->click(widget);
        nextTap = real() + 0.5;
        return true;
    }

    // ---- the level ----

    void begin(AutopilotLevel level) {
        release();
        outcome = {};
        outcome.level = level;
        done = false;
        clockRunning = allTasksDone = completeShown = false;
        heldButton = nullptr;
        engineTries = 0;
        noVehicleSince = -1;
        taskIndex = -1;
        kind = TaskType::None;
        toolSeen = PullType::None;
        mode = Mode::Idle;
        follower.follow({});
        nextTap = nextPanelTap = 0;

        // As the menus do: mode, level and vehicle into the game state, then the scene.
        GameManager& gm = GameManager::Instance();
        gm.modeType = level.mode;
        gm.currentLevelNumber = level.level;
        gm.selectedPlayer = 0;
        coinsBefore = gm.GetCoins();
        started = now();
        startedReal = real();

        std::string error;
        if (!runtime.scenes().loadNow(scene, &error)) {
            // One line: the first error, and how many more the log holds.
            const auto lines = static_cast<int>(std::count(error.begin(), error.end(), '\n') + 1);
            std::string first = error.substr(0, error.find('\n'));
            if (lines > 1) first += fmt::format(" (and {} more in the log)", lines - 1);
            finish(false, "cannot load the gameplay scene: " + first);
            return;
        }
        started = now();
        startedReal = real();
        levels.clear();
        if (LevelHandlerFarming* setUp = LevelHandlerFarming::Instance())
            for (const GameModes& m : setUp->gameModes)
                levels.push_back(std::max(0, static_cast<int>(m.gameLevels.size()) - 1));
        const int mode = static_cast<int>(level.mode);
        if (mode < 0 || mode >= static_cast<int>(levels.size()) || level.level < 1 ||
            level.level > levels[static_cast<std::size_t>(mode)]) {
            const int have =
                mode >= 0 && mode < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(mode)] : 0;
            finish(false, have > 0 ? fmt::format("the gameplay scene has no such level ({} has levels 1 to {})",
                                                 modeName(level.mode), have)
                                   : fmt::format("the gameplay scene has no levels of {}", modeName(level.mode)));
            return;
        }
        const std::size_t tasks = LevelHandlerFarming::Instance()
                                      ->gameModes[static_cast<std::size_t>(mode)]
                                      .gameLevels[static_cast<std::size_t>(level.level)]
                                      .tasks.size();
        say(fmt::format("{} level {}: {} task{}", modeName(level.mode), level.level, tasks, tasks == 1 ? "" : "s"));
    }

    void step() {
        if (done) return;
        const double t = now();
        outcome.gameSeconds = t - started;
        GameManager& gm = GameManager::Instance();
        auto* flow = dynamic_cast<GamePlayHandler*>(gm.GamePlayHandler());
        ToolsController* tasks = ToolsController::instance.get();
        sdk::VehicleController* car = vehicle();

        if (!flow || !tasks || !car) {
            if (noVehicleSince < 0) noVehicleSince = t;
            if (t - noVehicleSince > 5)
                finish(false, !flow    ? "the gameplay scene has no level flow (GamePlayHandler)"
                              : !tasks ? "the gameplay scene has no task sequencer (ToolsController)"
                                       : "there is no player vehicle");
            return;
        }
        noVehicleSince = -1;

        if (watchOutcome(*flow, *tasks, t)) return;
        if (real() - startedReal > attemptLimitSeconds) {
            finish(false, fmt::format("gave up after {} s {}", static_cast<int>(attemptLimitSeconds), where(*tasks)));
            return;
        }
        if (tapPanels(*flow)) {
            drive(0, 0, 0);
            return;
        }
        if (!startEngine(*flow, *car, t)) {
            drive(0, 0, 0);
            return;
        }
        if (!flow->isGameStarted && !gm.GameStoped)
            if (Button* start = buttonCalling(world(), {"StartGame", "StartAfterStory", "ShowToturialPanelStart"}))
                if (tap(*start)) say("  tapped the start button");
        if (flow->isGameStarted && !clockRunning) {
            clockRunning = true;
            clockStarted = t;
            say(fmt::format("  the clock runs: {} s", static_cast<int>(flow->CurrentTime)));
        }
        watchTask(*tasks, *car, t);
        if (allTasksDone) {
            stop(*car);
            return;
        }
        steer(*flow, *tasks, *car, t);
    }

    // Where the level stands, for failure messages.
    std::string where(const ToolsController& tasks) const {
        if (taskIndex < 0) return "before the first task";
        return fmt::format("in task {} of {} ({}, {} of {} steps)", taskIndex + 1, tasks.task.size(), taskName(kind),
                           tasks.Counter, tasks.GetMaxLife());
    }

    // True once the level has ended (and the attempt with it).
    bool watchOutcome(GamePlayHandler& flow, const ToolsController& tasks, double t) {
        GameManager& gm = GameManager::Instance();
        if (!completeShown && isShown(flow.LevelComplete)) {
            completeShown = true;
            completeAt = t;
            outcome.secondsLeft = flow.CurrentTime;
            outcome.playedSeconds = static_cast<float>(t - (clockRunning ? clockStarted : started));
            outcome.coins = gm.GetCoins() - coinsBefore;
            say(fmt::format("  level complete in {} s with {} s left: +{} coins ({} coins now)",
                            static_cast<int>(std::lround(outcome.playedSeconds)),
                            static_cast<int>(std::floor(outcome.secondsLeft)), outcome.coins, gm.GetCoins()));
        }
        if (completeShown) {
            drive(0, 0, 0);
            // A player waits for the panel's buttons (the next level is unlocked by then).
            if (isShown(flow.btnNext) || !flow.btnNext || t - completeAt > 30) finish(true);
            return true;
        }
        if (isShown(flow.LevelFail) || (flow.isComleted && gm.GameStoped && !flow.LevelFail)) {
            finish(false, "the clock ran out " + where(tasks));
            return true;
        }
        return false;
    }

    // Panels in the way: the rate-us panel, a tutorial that froze the game.
    bool tapPanels(GamePlayHandler& flow) {
        // One tap, then the panel is given time to go (its button acts with a delay): a second
        // tap would act twice.
        if (isShown(flow.rateUsPanel)) {
            Button* later = buttonCalling(world(), {"HideRateUsPanel"}, flow.rateUsPanel.get());
            if (!later) later = buttonCalling(world(), {"HideRateUsPanel"});
            if (later && real() >= nextPanelTap && tap(*later)) {
                nextPanelTap = real() + 5;
                say("  the rate-us panel: not now");
            }
            return true;
        }
        if (world().time().scale() == 0) {
            if (Button* go = buttonCalling(world(), {"HideToturialPanel", "Resume"}))
                if (real() >= nextPanelTap && tap(*go)) {
                    nextPanelTap = real() + 5;
                    say("  closed the panel that paused the game");
                }
            return true;
        }
        return false;
    }

    // Holds the engine start button until the vehicle can be driven. True once it can.
    bool startEngine(GamePlayHandler& flow, sdk::VehicleController& car, double t) {
        auto* events = world().service<EventSystem>();
        if (car.enabled()) {
            if (Component* button = heldButton.get()) {
                if (events) events->release(*button);
                heldButton = nullptr;
                say(fmt::format("  engine started (start button held {:.1f} s)", t - holdSince));
            }
            return true;
        }
        EngineStartButton* button = nullptr;
        if (SceneObject* o = flow.startEngineBtn.get()) button = o->get<EngineStartButton>();
        if (!button || !button->isLive()) button = world().findFirst<EngineStartButton>();
        if (!events || !button || !button->isLive()) return false;  // nothing to press yet
        if (!heldButton) {
            if (real() < nextTap) return false;
            if (++engineTries > 5) {
                finish(false, "the engine does not start: holding the start button does nothing");
                return false;
            }
            events->press(*button);
            heldButton = button;
            holdSince = t;
            say("  holding the engine start button");
        } else if (t - holdSince > button->delay + 0.3) {
            // Held long enough and still off: let go and try again.
            events->release(*heldButton.get());
            heldButton = nullptr;
            nextTap = real() + 0.5;
        }
        return false;
    }

    // ---- tasks ----

    void watchTask(ToolsController& tasks, sdk::VehicleController& car, double t) {
        const int index = tasks.taskCounter - 1;
        if (index < 0 || tasks.task.empty()) return;
        // The tool's first lowering and raising in each task are told; turns outside a field
        // raise and lower it on every lane, which is not worth a line each.
        const PullType tool = tasks.ToolCurrentStatus();
        if (tool != toolSeen) {
            if (toolSeen != PullType::None && tool != PullType::None && !(isFieldTask(kind) && tool == PullType::Up)) {
                int& told = tool == PullType::Down ? toldDown : toldUp;
                if (told++ == 0) say(tool == PullType::Down ? "  tool down" : "  tool up");
            }
            toolSeen = tool;
        }
        if (index != taskIndex) {
            if (taskIndex >= 0) say(fmt::format("  task done in {:.1f} s", t - taskStarted));
            taskIndex = index;
            toldDown = toldUp = 0;
            kind = tasks.currentTask.taskType;
            lastCounter = tasks.Counter;
            lastQuarter = 0;
            taskStarted = lastProgress = t;
            const std::string& msg = tasks.currentTask.taskMsg;
            say(fmt::format("task {}/{} {}: {}({} step{})", index + 1, tasks.task.size(), taskName(kind),
                            msg.empty() ? "" : "\"" + msg + "\" ", tasks.GetMaxLife(),
                            tasks.GetMaxLife() == 1 ? "" : "s"));
            plan(tasks, car, true);
        }
        if (tasks.Counter != lastCounter) {
            lastCounter = tasks.Counter;
            lastProgress = t;
            const int life = std::max(1, tasks.GetMaxLife());
            const int quarter = std::min(4, tasks.Counter * 4 / life);
            if (quarter > lastQuarter && life >= 4) {
                lastQuarter = quarter;
                say(fmt::format("  progress {}% ({}/{})", quarter * 25, tasks.Counter, life));
            }
        }
        if (!allTasksDone && tasks.taskCounter >= static_cast<int>(tasks.task.size()) && tasks.isCompleted()) {
            allTasksDone = true;
            say(fmt::format("  task done in {:.1f} s; every task is done", t - taskStarted));
        }
    }

    // The obstacles on the way: the field areas (crossing one would work the wrong field, or
    // show the objective again) but `except`, and whatever solid stands on the ground (buildings,
    // bales, people).
    std::vector<Rect> obstaclesBut(const FieldAreaTrigger* except) {
        std::vector<Rect> out;
        for (FieldAreaTrigger* trigger : world().findAll<FieldAreaTrigger>()) {
            if (trigger == except || !trigger->isLive()) continue;
            if (const Collider* c = trigger->get<Collider>())
                if (auto r = footprint(*c)) out.push_back(r->inflated(halfWidth + 2.f));
        }
        const sdk::VehicleController* car = vehicle();
        for (const Collider* c : world().findAll<Collider>()) {
            if (!c->isLive() || c->isTrigger || c->attachedBody()) continue;
            if (car && (&car->object() == &c->object() || car->object().isAncestorOf(c->object()))) continue;
            if (c->worldBounds().max.y < 0.3f) continue;  // flat on the ground: driven over
            if (auto r = footprint(*c); r && r->hu < 80 && r->hw < 80) out.push_back(r->inflated(halfWidth + 1.5f));
        }
        return out;
    }

    void measureVehicle(const sdk::VehicleController& car) {
        const float rMin = (car.fullSteerSpeed * kmh) / std::max(glm::radians(car.maxYawRate), 1e-3f);
        turnRadius = rMin * 1.15f;
        yawRate = glm::radians(car.maxYawRate);
        cruise = std::max(12.f, std::min(car.maxSpeed - 3, 35.f));
        halfLength = 2.5f;
        halfWidth = 1.2f;
        for (const Collider* c : car.object().getAll<Collider>()) {
            if (c->isTrigger) continue;
            const WorldShape s = c->worldShape();
            if (s.kind != WorldShape::Kind::Box) continue;
            const V2 f = flat(car.object().transform().forward()), r = rightOf(unit(f));
            float along = 0, across = 0;
            for (int i = 0; i < 3; ++i) {
                along += std::abs(glm::dot(flat(s.box.axis[i]), unit(f))) * s.box.half[i];
                across += std::abs(glm::dot(flat(s.box.axis[i]), r)) * s.box.half[i];
            }
            halfLength = along;
            halfWidth = across;
            break;
        }
    }

    // How wide the implement works and how far behind the vehicle's centre it reaches.
    void measureTool(const ToolsController& tasks, const sdk::VehicleController& car) {
        const V2 pos = flat(car.object().transform().position());
        const V2 f = unit(flat(car.object().transform().forward())), r = rightOf(f);
        float width = 0, back = -1e9f, front = -1e9f;
        bool any = false;
        for (const Ref<Collider>& ref : tasks.currentTool.colliders) {
            const Collider* c = ref.get();
            if (!c) continue;
            const WorldShape s = c->worldShape();
            float lo = 1e9f, hi = -1e9f, rear = 1e9f, ahead = -1e9f;
            auto take = [&](glm::vec3 corner) {
                const V2 d = flat(corner) - pos;
                lo = std::min(lo, glm::dot(d, r));
                hi = std::max(hi, glm::dot(d, r));
                rear = std::min(rear, glm::dot(d, f));
                ahead = std::max(ahead, glm::dot(d, f));
            };
            if (s.kind == WorldShape::Kind::Sphere) {
                take(s.sphere.centre + glm::vec3(s.sphere.radius, 0, s.sphere.radius));
                take(s.sphere.centre - glm::vec3(s.sphere.radius, 0, s.sphere.radius));
            } else {
                for (float a : {-1.f, 1.f})
                    for (float b : {-1.f, 1.f})
                        for (float d : {-1.f, 1.f})
                            take(s.box.centre + s.box.axis[0] * (a * s.box.half[0]) +
                                 s.box.axis[1] * (b * s.box.half[1]) + s.box.axis[2] * (d * s.box.half[2]));
            }
            const float w = hi - lo;
            if (w < 0.3f || (any && w <= width)) continue;
            // The widest working zone sets the lanes (a narrow one behind only tidies up).
            width = w;
            back = -rear;
            front = ahead;
            any = true;
        }
        toolWidth = any ? width : 3.f;
        toolBack = any ? back : 4.f;
        toolFront = any ? front : 0.f;
    }

    void plan(ToolsController& tasks, sdk::VehicleController& car, bool fresh) {
        measureVehicle(car);
        stuckSince = -1;
        creeping = false;
        if (fresh) {
            pass = 0;
            zoneTries = 0;
            lanes.clear();
        } else if (const int done = follower.lane(); done > 0 && done <= static_cast<int>(lanes.size())) {
            lanes.erase(lanes.begin(), lanes.begin() + done);  // replanning mid-sweep: the lanes behind are done
        }
        if (isFieldTask(kind)) planField(tasks, car, fresh);
        else planZone(tasks, car);
        lastIndex = 0;
        indexSince = now();
    }

    // ---- field tasks ----

    FieldAreaTrigger* chooseField(const ToolsController& tasks, V2 pos) {
        const SceneObject* marks[] = {tasks.currentTask.taskDestination.get(), tasks.currentTask.taskHelper.get()};
        std::vector<SceneObject*> worked = world().findAllWithTag(workedTag(kind));
        FieldAreaTrigger* best = nullptr;
        float bestScore = -std::numeric_limits<float>::infinity();
        for (FieldAreaTrigger* area : world().findAll<FieldAreaTrigger>()) {
            const Collider* c = area->get<Collider>();
            if (!area->isLive() || !c) continue;
            const auto r = footprint(*c);
            if (!r) continue;
            float score = -glm::length(r->centre - pos);
            for (const SceneObject* m : marks)
                if (m && (m == &area->object() || m->isAncestorOf(area->object()) || area->object().isAncestorOf(*m) ||
                          r->contains(flat(m->transform().position()))))
                    score += 1e6f;
            for (const SceneObject* o : worked)
                if (hasLiveCollider(*o) && r->contains(flat(o->transform().position()))) score += 100;
            if (score > bestScore) {
                bestScore = score;
                best = area;
            }
        }
        return best;
    }

    float laneSpacing() const { return std::max(1.f, toolWidth * 0.85f); }

    struct Turn {
        float radius = 0, speed = 0, length = 0;  // m, km/h, m
    };
    // The headland turn onto the parallel lane `lateral` metres away: a half circle as wide as
    // the jump (driven faster the wider it is) with a straight between when it is wider still, or
    // a loop that swings away first when the lanes are closer than the tightest half circle.
    Turn headlandTurn(float lateral) const {
        const float d = std::abs(lateral);
        Turn t;
        if (d >= 2 * turnRadius) {
            t.radius = std::min(d / 2, 3 * turnRadius);
            t.speed = std::clamp(t.radius * yawRate * 3.6f / 1.25f, 11.f, cruise);
            t.length = pi * t.radius + (d - 2 * t.radius);
        } else {
            const float theta = std::acos(std::clamp((d + 2 * turnRadius) / (4 * turnRadius), -1.f, 1.f));
            t.radius = turnRadius;
            t.speed = 11;
            t.length = turnRadius * (pi + 4 * theta);
        }
        return t;
    }

    // The order to drive evenly spaced lanes in (indices into them): in sequence, or interleaved
    // in blocks (0, m, 1, m+1, ...) so that the turns need no loops; whichever turns least long.
    std::vector<std::size_t> laneOrder(const std::vector<float>& offsets) const {
        const std::size_t n = offsets.size();
        std::vector<std::vector<std::size_t>> candidates;
        std::vector<std::size_t> sequence(n);
        for (std::size_t i = 0; i < n; ++i) sequence[i] = i;
        candidates.push_back(sequence);
        if (n >= 3) {
            const float gap = std::abs(offsets[1] - offsets[0]);
            const auto k = static_cast<std::size_t>(std::ceil(2 * turnRadius / std::max(gap, 0.1f)));
            for (std::size_t m : {(n + 1) / 2, k, k + 1}) {
                if (m < 2 || m >= n) continue;
                std::vector<std::size_t> order;
                for (std::size_t block = 0; block < n; block += 2 * m)
                    for (std::size_t i = 0; i < m; ++i) {
                        if (block + i < n) order.push_back(block + i);
                        if (block + m + i < n) order.push_back(block + m + i);
                    }
                candidates.push_back(order);
            }
        }
        auto seconds = [&](const std::vector<std::size_t>& order) {
            float total = 0;
            for (std::size_t i = 1; i < order.size(); ++i) {
                const Turn t = headlandTurn(offsets[order[i]] - offsets[order[i - 1]]);
                total += t.length / (t.speed * kmh);
            }
            return total;
        };
        return *std::min_element(candidates.begin(), candidates.end(),
                                 [&](const auto& a, const auto& b) { return seconds(a) < seconds(b); });
    }

    // The lanes of the next sweep. The first sweep covers the field evenly; later ones drive
    // through what is left of the work (it shows on the field), each lane in the direction in
    // which the implement reaches those objects, or evenly again, half a lane over, when
    // nothing shows (ploughing).
    void planLanes(V2 pos) {
        lanes.clear();
        const float spacing = laneSpacing();
        if (pass > 0 && kind != TaskType::Plowing) {
            // A rear implement stops short of the far edge (it is raised when the vehicle leaves
            // the field); a front one starts late after the near edge (it works a second after
            // the vehicle enters).
            const float farMiss = std::max(0.f, toolBack - halfLength) + 0.5f;
            const float nearMiss = toolFront > halfLength ? entrySpeed * kmh * 1.2f : 0.f;
            struct Row {
                float offset;
                std::vector<float> along;
            };
            std::vector<std::pair<float, float>> left;  // across, along
            for (const SceneObject* o : world().findAllWithTag(workedTag(kind))) {
                const V2 p = flat(o->transform().position());
                if (hasLiveCollider(*o) && area.contains(p)) left.push_back({field.local(p).y, field.local(p).x});
            }
            std::sort(left.begin(), left.end());
            std::vector<Row> rows;
            for (const auto& [across, along] : left) {
                if (rows.empty() || across - rows.back().offset > spacing * 0.5f) rows.push_back({across, {}});
                rows.back().along.push_back(along);
            }
            for (const Row& row : rows) {
                auto reached = [&](float dir, float x) {
                    return field.hu - dir * x >= farMiss && field.hu + dir * x >= nearMiss;
                };
                int plus = 0, minus = 0;
                for (float x : row.along) {
                    plus += reached(1, x);
                    minus += reached(-1, x);
                }
                const bool bothNeeded = std::any_of(row.along.begin(), row.along.end(),
                                                    [&](float x) { return !reached(plus >= minus ? 1.f : -1.f, x); });
                const float dir = lanes.empty() || lanes.back().dir < 0 ? 1.f : -1.f;  // keep turning where we can
                if (bothNeeded) {
                    lanes.push_back({row.offset, dir});
                    lanes.push_back({row.offset, -dir});
                } else {
                    lanes.push_back({row.offset, plus >= minus ? 1.f : -1.f});
                }
            }
            if (!lanes.empty()) {
                // Start from the end nearer the vehicle.
                const V2 first = field.at(-lanes.front().dir * field.hu, lanes.front().offset);
                const V2 last = field.at(-lanes.back().dir * field.hu, lanes.back().offset);
                if (glm::length(last - pos) < glm::length(first - pos)) std::reverse(lanes.begin(), lanes.end());
                return;
            }
        }
        const float span = 2 * field.hw;
        std::vector<float> offsets;
        std::vector<std::size_t> order;
        if (kind == TaskType::Plowing) {
            // The plough counts while it moves over the ploughing ground, wherever: lanes far
            // enough apart for plain turns, to and fro across the field until the work is done.
            const float wide = std::max(spacing, 2 * turnRadius + 0.5f);
            const int n = std::max(1, static_cast<int>(std::floor(span / wide)));
            for (int i = 0; i < n; ++i)
                offsets.push_back(-field.hw + (static_cast<float>(i) + 0.5f) * span / static_cast<float>(n));
            const float stepsPerLane = 2 * field.hu / std::max(laneSpeed * kmh, 1.f) / Time::physicsStep;
            const int left = std::max(1, ploughLeft);
            const int count = static_cast<int>(std::ceil(static_cast<float>(left) / stepsPerLane * 1.3f)) + 1;
            for (int k = 0, i = 0, step = 1; k < count; ++k) {
                order.push_back(static_cast<std::size_t>(i));
                if (n == 1) continue;
                if (i + step < 0 || i + step >= n) step = -step;
                i += step;
            }
        } else {
            const int n = std::max(1, static_cast<int>(std::ceil(span / spacing)));
            const float step = span / static_cast<float>(n);
            const float shift = (pass % 2 == 1 && n > 1) ? step * 0.5f : 0.f;
            for (int i = 0; i < n; ++i)
                offsets.push_back(std::min(field.hw, -field.hw + (static_cast<float>(i) + 0.5f) * step + shift));
            order = laneOrder(offsets);
        }
        // Of the four ways to begin (from either side, in either direction), the nearest.
        float best = std::numeric_limits<float>::infinity();
        for (bool mirrored : {false, true})
            for (float dir : {1.f, -1.f}) {
                const float offset = mirrored ? -offsets[order.front()] : offsets[order.front()];
                const float d = glm::length(field.at(-dir * (field.hu + overrun()), offset) - pos);
                if (d >= best) continue;
                best = d;
                lanes.clear();
                float along = dir;
                for (std::size_t i : order) {
                    lanes.push_back({mirrored ? -offsets[i] : offsets[i], along});
                    along = -along;
                }
            }
    }

    // How far before and past the worked rectangle each lane runs: enough for the implement to
    // clear the far edge, and the same at the near end so that a headland turn ends where the
    // next lane begins.
    float overrun() const { return std::max(toolBack, halfLength) + 1.f; }

    // Where the work lies in the field area, as the player sees it: the ground the task's field
    // objects cover (the lanes run along its longer side); the whole area when none show.
    Rect workRect(const Rect& a) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const SceneObject* o : world().findAllWithTag(workedTag(kind)))
            for (const Collider* c : o->getAll<Collider>()) {
                if (!c->isLive()) continue;
                const auto r = footprint(*c);
                if (!r || !a.contains(r->centre)) continue;
                for (float su : {-1.f, 1.f})
                    for (float sw : {-1.f, 1.f}) {
                        const V2 l = a.local(r->at(su * r->hu, sw * r->hw));
                        x0 = std::min(x0, l.x);
                        x1 = std::max(x1, l.x);
                        y0 = std::min(y0, l.y);
                        y1 = std::max(y1, l.y);
                    }
            }
        if (x0 > x1) return a;
        x0 = std::max(x0, -a.hu);
        x1 = std::min(x1, a.hu);
        y0 = std::max(y0, -a.hw);
        y1 = std::min(y1, a.hw);
        Rect w = a;
        w.centre = a.at((x0 + x1) / 2, (y0 + y1) / 2);
        w.hu = std::max(0.5f, (x1 - x0) / 2);
        w.hw = std::max(0.5f, (y1 - y0) / 2);
        if (w.hw > w.hu) {
            std::swap(w.u, w.w);
            std::swap(w.hu, w.hw);
        }
        return w;
    }

    void planField(ToolsController& tasks, sdk::VehicleController& car, bool fresh) {
        const V2 pos = flat(car.object().transform().position());
        const V2 fwd = unit(flat(car.object().transform().forward()));
        FieldAreaTrigger* trigger = fresh ? chooseField(tasks, pos) : fieldArea.get();
        if (!trigger) {
            say("  no field area to work: waiting");
            mode = Mode::Idle;
            return;
        }
        fieldArea = trigger;
        area = *footprint(*trigger->get<Collider>());
        measureTool(tasks, car);
        if (fresh) field = workRect(area);

        const float cap = std::min(car.maxSpeed, GameManager::Instance().playerType == PlayerType::Tractor
                                                     ? ToolsController::tractorSpeedCap
                                                     : ToolsController::harvesterSpeedCap);
        const float need = workSpeed(kind);
        laneSpeed = std::max(need + 3, std::min(cap - 3, 26.f));
        entrySpeed = need + 3;
        ploughLeft = tasks.GetMaxLife() - tasks.Counter;

        if (lanes.empty()) {
            planLanes(pos);
            std::vector<float> offsets;
            for (const Lane& lane : lanes) offsets.push_back(lane.offset);
            std::sort(offsets.begin(), offsets.end());
            offsets.erase(
                std::unique(offsets.begin(), offsets.end(), [](float a, float b) { return std::abs(a - b) < 0.1f; }),
                offsets.end());
            std::string how = fmt::format("{} lane{}", offsets.size(), offsets.size() == 1 ? "" : "s");
            if (offsets.size() > 1) how += fmt::format(" {:.1f} m apart", offsets[1] - offsets[0]);
            if (lanes.size() > offsets.size()) how = fmt::format("{} runs to and fro on {}", lanes.size(), how);
            say(fmt::format("  {} {:.0f} x {:.0f} m: {}", pass == 0 ? "sweeping the field" : "sweeping again,",
                            2 * field.hu, 2 * field.hw, how));
        }

        PathBuilder b;
        b.pos = pos;
        b.dir = fwd;
        b.radius = turnRadius;
        std::vector<Rect> obstacles = obstaclesBut(trigger);
        obstacles.push_back(area.inflated(halfWidth + 1.f));
        const float over = overrun();
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            const Lane& lane = lanes[i];
            const V2 heading = field.u * lane.dir;
            const V2 entry = field.at(-lane.dir * (field.hu + over), lane.offset);
            // The tool is lowered where the vehicle enters the area and works a second later: the
            // vehicle comes in no faster than lets it work from the edge of the objects on.
            const float margin = distanceOut(area, field.at(-lane.dir * field.hu, lane.offset), -heading);
            const float reach =
                toolFront > halfLength ? margin - (toolFront - halfLength) : margin + toolBack + halfLength;
            const float arrive = std::clamp(reach * 3.6f * 0.8f, need + 3, laneSpeed);
            Turn next;
            if (i + 1 < lanes.size() && lanes[i + 1].dir == -lane.dir)
                next = headlandTurn(lanes[i + 1].offset - lane.offset);
            const bool turned = i > 0 && lanes[i - 1].dir == -lane.dir;
            if (!turned) {
                // From the vehicle, or from the far end of the last lane, round to a point straight
                // before this lane, outside the area, so that the vehicle comes in along the lane.
                const V2 before = entry - heading * (distanceOut(area.inflated(halfWidth + 1.f), entry, -heading) +
                                                     2 * turnRadius + 3);
                if (i > 0 || glm::length(entry - pos) > 2 * turnRadius + 3 || glm::dot(fwd, heading) < 0.9f) {
                    if (i == 0) leaveAreas(b, obstacles, before, halfLength + 2.5f, std::min(cruise, cap - 2), 11);
                    for (V2 p : routeAround(b.pos, before, obstacles)) b.to(p, cruise, 11);
                }
                b.to(entry, arrive, 11);
            }
            const float total = 2 * (field.hu + over);
            const int n = static_cast<int>(std::ceil(total / PathBuilder::spacing));
            for (int k = 1; k <= n; ++k) {
                const float run = total * static_cast<float>(k) / static_cast<float>(n);
                const float inside = run - over;  // metres into the worked rectangle
                const float speed = inside < 1              ? arrive
                                    : inside < 2 * field.hu ? laneSpeed
                                    : next.speed > 0        ? next.speed
                                                            : 11;
                b.pos = field.at(-lane.dir * (field.hu + over) + lane.dir * run, lane.offset);
                b.emit(speed, static_cast<int>(i));
            }
            b.dir = heading;
            if (next.speed > 0) {
                const float lateral = (lanes[i + 1].offset - lane.offset) * glm::dot(field.w, rightOf(heading));
                b.radius = next.radius;
                b.uTurn(lateral, next.speed);
                b.radius = turnRadius;
            }
        }
        b.straight(turnRadius, 11);
        follower.follow(std::move(b.points));
        mode = Mode::Path;
    }

    // ---- zone tasks ----

    // The part of the vehicle a zone task brings in: the trolley, for the trolley's tasks.
    float payloadOffset(const ToolsController& tasks, const sdk::VehicleController& car) const {
        const bool trolley = tasks.currentTool.toolType == ToolsType::Trolly &&
                             (kind == TaskType::Trolly_to_Harvester || kind == TaskType::Trolly_to_WareHouse ||
                              kind == TaskType::Graining);
        const SceneObject* model = tasks.currentTool.tool.get();
        if (!trolley || !model) return 0;
        std::vector<Collider*> parts;
        model->getAllInChildren<Collider>(parts, true);
        const V2 pos = flat(car.object().transform().position());
        const V2 f = unit(flat(car.object().transform().forward()));
        float sum = 0;
        int n = 0;
        for (const Collider* c : parts) {
            sum += glm::dot(flat(c->worldShape().bounds().min + c->worldShape().bounds().max) * 0.5f - pos, f);
            ++n;
        }
        const float along =
            n > 0 ? sum / static_cast<float>(n) : glm::dot(flat(model->transform().position()) - pos, f);
        return std::max(0.f, -along);
    }

    void planZone(ToolsController& tasks, sdk::VehicleController& car) {
        const V2 pos = flat(car.object().transform().position());
        const V2 fwd = unit(flat(car.object().transform().forward()));
        SceneObject* dest = tasks.currentTask.taskDestination.get();
        SceneObject* helper = tasks.currentTask.taskHelper.get();
        if (!dest || !dest->activeInHierarchy()) std::swap(dest, helper);
        if (!dest) {
            say("  this task shows no destination: waiting");
            mode = Mode::Idle;
            return;
        }
        zoneIsArea = false;
        std::vector<Collider*> volumes;
        dest->getAllInChildren<Collider>(volumes);
        float biggest = 0;
        for (const Collider* c : volumes) {
            if (!c->isTrigger) continue;
            if (auto r = footprint(*c); r && r->hu * r->hw > biggest) {
                biggest = r->hu * r->hw;
                zone = *r;
                zoneIsArea = true;
            }
        }
        if (!zoneIsArea) {
            zone = Rect{};
            zone.centre = flat(dest->transform().position());
        }
        payloadBack = payloadOffset(tasks, car);
        const V2 payload = pos - fwd * payloadBack;
        if (zoneIsArea && zone.contains(payload, -0.3f) && zoneTries == 0) {
            // Already there (the last task ended in the same place).
            mode = Mode::Wait;
            waitSince = now();
            return;
        }
        const V2 c = zone.centre;
        std::vector<Rect> obstacles;
        for (const Rect& r : obstaclesBut(nullptr))
            if (!r.contains(c)) obstacles.push_back(r);

        // The way in: along the guide arrow when the task shows one, else along the zone's long
        // side from the nearer end, else straight from here; the first of these whose last
        // stretch is clear.
        std::vector<V2> ways;
        if (helper && helper != dest && glm::length(c - flat(helper->transform().position())) > 3)
            ways.push_back(unit(c - flat(helper->transform().position())));
        if (zoneIsArea && zone.hu > 1.3f * zone.hw) {
            const float side = glm::dot(c - pos, zone.u) >= 0 ? 1.f : -1.f;
            ways.push_back(zone.u * side);
            ways.push_back(-zone.u * side);
        }
        ways.push_back(unit(c - pos));
        if (zoneIsArea) {
            ways.push_back(zone.w);
            ways.push_back(-zone.w);
        }
        const float runIn = (zoneIsArea ? zone.hu : 0) + halfLength + payloadBack + 2 * turnRadius + 2;
        std::vector<V2> clearWays;
        for (V2 a : ways) {
            const V2 before = c - a * runIn;
            const bool blocked = std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& r) {
                return r.contains(before) || crosses(r, before, c);
            });
            if (!blocked) clearWays.push_back(a);
        }
        if (clearWays.empty()) clearWays = ways;
        const V2 approach = clearWays[static_cast<std::size_t>(zoneTries) % clearWays.size()];
        const V2 goal = c + approach * payloadBack;  // where the vehicle's centre stops
        const float turnSpeed = 11, arriveSpeed = 8;

        PathBuilder b;
        b.pos = pos;
        b.dir = fwd;
        b.radius = turnRadius;
        const V2 before = c - approach * runIn;
        if (glm::length(goal - pos) > runIn + 2 || glm::dot(fwd, approach) < 0.7f) {
            const float fieldCap = GameManager::Instance().playerType == PlayerType::Tractor
                                       ? ToolsController::tractorSpeedCap
                                       : ToolsController::harvesterSpeedCap;
            leaveAreas(b, obstacles, before, halfLength + 2.5f, std::min(cruise, fieldCap - 2), turnSpeed);
            for (V2 p : routeAround(b.pos, before, obstacles)) b.to(p, cruise, turnSpeed);
        }
        b.to(goal, std::min(cruise, 20.f), turnSpeed);
        // The last metres slowly, to stop in the zone.
        for (auto it = b.points.rbegin(); it != b.points.rend() && glm::length(it->p - goal) < 6; ++it)
            it->speed = std::min(it->speed, arriveSpeed);
        if (!b.points.empty()) b.points.back().speed = 0;
        follower.follow(std::move(b.points));
        mode = Mode::Path;
        say(fmt::format("  driving to {} ({:.0f} m away)", dest->name(), glm::length(goal - pos)));
    }

    // Moves on slowly through the zone, for zones that want a part of the vehicle (a hitch, a
    // trolley behind) where the centre stopped short of it.
    void creep(sdk::VehicleController& car) {
        PathBuilder b;
        b.pos = flat(car.object().transform().position());
        b.dir = unit(flat(car.object().transform().forward()));
        b.radius = turnRadius;
        b.straight(std::max(4.f, 2 * halfLength + (zoneIsArea ? zone.hu : 0)), 5);
        if (!b.points.empty()) b.points.back().speed = 0;
        follower.follow(std::move(b.points));
        mode = Mode::Path;
        creeping = true;
    }

    // ---- driving ----

    void stop(sdk::VehicleController& car) {
        const float s = car.signedSpeed();
        if (s > 0.5f) drive(0, 1, 0);
        else if (s < -0.5f) drive(1, 0, 0);
        else drive(0, 0, 0);
    }

    void steer(GamePlayHandler& flow, ToolsController& tasks, sdk::VehicleController& car, double t) {
        const double dt = world().time().delta();
        const bool isHeld = held(car);
        const V2 pos = flat(car.object().transform().position());
        const V2 fwd = unit(flat(car.object().transform().forward()));
        if (isHeld) {
            // Held by the game (objective shown, trolley stop): nothing to do but wait.
            stuckSince = -1;
            indexSince = t;
            waitSince += dt;  // a hold counts as waiting, not as trying
        }

        // A field task with the tool raised in the field: the tool button lowers it.
        if (isFieldTask(kind) && fieldArea && area.contains(pos, -1.f) && tasks.ToolCurrentStatus() == PullType::Up) {
            if (insideUpSince < 0) insideUpSince = t;
            if (t - insideUpSince > 1.0)
                if (Button* b = toolButton(flow))
                    if (tap(*b)) say("  tapped the tool button: the tool was up in the field");
        } else {
            insideUpSince = -1;
        }

        switch (mode) {
            case Mode::Idle: stop(car); return;
            case Mode::Recover:
                if (t < recoverUntil) {
                    drive(-1, 0, recoverSteer);
                    return;
                }
                plan(tasks, car, false);
                return;
            case Mode::Wait: {
                stop(car);
                if (isHeld) return;
                const double quiet = t - std::max(lastProgress, waitSince);
                if (quiet > 1.5)
                    if (Button* b = toolButton(flow))
                        if (tap(*b)) say("  tapped the tool button");
                if (quiet > 3.0) {
                    if (!creeping && zoneTries % 2 == 0) {
                        say("  nothing happens here: creeping on");
                        creep(car);
                    } else {
                        ++zoneTries;
                        say("  still nothing: trying another way in");
                        plan(tasks, car, false);
                    }
                }
                return;
            }
            case Mode::Path: break;
        }

        const Follower::Controls c = follower.update(pos, fwd, car.signedSpeed(), car.maxYawRate, car.fullSteerSpeed);
        if (follower.finished) {
            if (isFieldTask(kind)) {
                // The sweep is over and the task is not: sweep again.
                ++pass;
                lanes.clear();
                plan(tasks, car, false);
            } else {
                if (!creeping) say(fmt::format("  stopped at the destination after {:.1f} s", t - taskStarted));
                mode = Mode::Wait;
                waitSince = t;
                stop(car);
            }
            return;
        }
        drive(c.throttle, c.brake, c.steer);
        if (isHeld) return;

        // Stuck against something: back off and think again.
        if (c.targetSpeed > 2 && std::abs(car.signedSpeed()) < 0.7f) {
            if (stuckSince < 0) stuckSince = t;
            if (t - stuckSince > 1.5) {
                mode = Mode::Recover;
                recoverUntil = t + 1.8;
                recoverSteer = c.steer > 0 ? -1.f : 1.f;
                stuckSince = -1;
                say("  stuck: backing off");
            }
        } else {
            stuckSince = -1;
        }
        // Going round in circles without getting along the path: plan afresh.
        if (follower.index != lastIndex) {
            lastIndex = follower.index;
            indexSince = t;
        } else if (t - indexSince > 12) {
            say("  lost the way: planning afresh");
            plan(tasks, car, false);
        }
    }

    Button* toolButton(GamePlayHandler& flow) {
        SceneObject* o = flow.toolBtn.get();
        if (!o || !o->activeInHierarchy()) return nullptr;
        Button* b = o->get<Button>();
        return b && b->isLive() && b->interactable ? b : nullptr;
    }
};

Autopilot::Autopilot(Runtime& runtime, std::string scene, Narrator narrator)
    : impl_(std::make_unique<Impl>(runtime, std::move(scene), std::move(narrator))) {}

Autopilot::~Autopilot() = default;

void Autopilot::begin(AutopilotLevel level) { impl_->begin(level); }
void Autopilot::step() { impl_->step(); }
bool Autopilot::finished() const { return impl_->done; }
const AutopilotOutcome& Autopilot::outcome() const { return impl_->outcome; }
const std::vector<int>& Autopilot::levelsPerMode() const { return impl_->levels; }

// ---------------------------------------------------------------------------------------------

std::string defaultGameplayScene(Runtime& runtime) {
    const BuildList& list = runtime.scenes().buildList();
    for (int i = 0; i < list.count(); ++i)
        if (list.nameAt(i) == "gameplay") return "gameplay";
    return "scenes/gameplay.json";
}

struct AutopilotSession::State {
    Runtime& runtime;
    AutopilotPlan plan;
    std::FILE* out;
    Autopilot pilot;

    struct Figure {
        AutopilotLevel level;
        double game = 0, wall = 0;
    };
    std::vector<Figure> figures;
    bool allCompleted = true;
    bool begun = false, playing = false, over = false;
    std::size_t modeIndex = 0;
    int level = 1, last = 1;
    double wallStart = 0;

    static Autopilot::Narrator narratorFor(const AutopilotPlan& plan, std::FILE* out) {
        // The story goes to the output when asked for, else to the debug log (--log-level debug).
        if (!plan.narrate) return [](const std::string& text) { log::debug("autopilot: {}", text); };
        return [out](const std::string& text) {
            std::fprintf(out, "%s\n", text.c_str());
            std::fflush(out);
        };
    }

    State(Runtime& r, AutopilotPlan p, std::FILE* o)
        : runtime(r),
          plan(std::move(p)),
          out(o),
          pilot(r, plan.scene.empty() ? defaultGameplayScene(r) : plan.scene, narratorFor(plan, o)) {}

    // Begins the next level of the plan; false when there is none.
    bool startNext() {
        const int first = plan.level.value_or(1);
        if (!begun) {
            begun = true;
            level = first;
        } else if (++level > last) {
            ++modeIndex;
            level = first;
        }
        if (modeIndex >= plan.modes.size()) return false;
        const ModeType mode = plan.modes[modeIndex];
        wallStart = wallNow();
        pilot.begin({mode, level});
        if (level == first) {
            // Every level of the mode: as many as the scene has.
            last = first;
            const auto& counts = pilot.levelsPerMode();
            if (const auto m = static_cast<std::size_t>(mode); !plan.level && m < counts.size())
                last = std::max(first, counts[m]);
        }
        playing = true;
        return true;
    }

    void report() {
        const AutopilotOutcome& o = pilot.outcome();
        figures.push_back({o.level, o.gameSeconds, wallNow() - wallStart});
        if (plan.narrate) std::fprintf(out, "\n");
        std::fprintf(out, "%s\n", o.line().c_str());
        if (plan.narrate) std::fprintf(out, "\n");
        std::fflush(out);
        if (!o.completed) allCompleted = false;
        playing = false;
    }

    void printFigures() {
        if (!plan.figures || figures.empty()) return;
        std::fprintf(out, "speed (game seconds per wall second):\n");
        double slowest = std::numeric_limits<double>::infinity(), game = 0, wall = 0;
        for (const Figure& f : figures) {
            const double factor = f.wall > 0 ? f.game / f.wall : 0;
            slowest = std::min(slowest, factor);
            game += f.game;
            wall += f.wall;
            std::fprintf(out, "  %s %d: %.0f s in %.2f s: %.0fx\n", modeName(f.level.mode).c_str(), f.level.level,
                         f.game, f.wall, factor);
        }
        std::fprintf(out, "  all: %.0f s in %.2f s: %.0fx (slowest level %.0fx)\n", game, wall,
                     wall > 0 ? game / wall : 0, slowest);
        std::fflush(out);
    }

    bool beforeFrame() {
        while (!over) {
            if (!playing && !startNext()) {
                printFigures();
                over = true;
                break;
            }
            pilot.step();
            if (!pilot.finished()) return true;
            report();
        }
        return false;
    }
};

AutopilotSession::AutopilotSession(Runtime& runtime, AutopilotPlan plan, std::FILE* out)
    : state_(std::make_unique<State>(runtime, std::move(plan), out)) {}
AutopilotSession::~AutopilotSession() = default;
bool AutopilotSession::beforeFrame() { return state_->beforeFrame(); }
bool AutopilotSession::done() const { return state_->over; }
int AutopilotSession::exitCode() const { return state_->allCompleted ? 0 : 1; }

int runAutopilot(Runtime& runtime, const AutopilotPlan& plan, std::FILE* out) {
    AutopilotSession session(runtime, plan, out);
    while (session.beforeFrame()) runtime.runFrame();
    return session.exitCode();
}

}  // namespace furrow
