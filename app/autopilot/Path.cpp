#include "app/autopilot/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace furrow::autopilot {



void PathBuilder::straight(float length, float speed, int lane) {
    if (length <= 0) return;
    const int n = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    for (int k = 0; k < n; ++k) {
        pos += dir * (length / static_cast<float>(n));
        emit(speed, lane);
    }
}

// Turns by `angle` radians (to the right when positive) on a circle of `radius`.
void PathBuilder::arc(float angle, float speed, int lane) {
    if (std::abs(angle) < 1e-4f) return;
    const V2 side = angle > 0 ? rightOf(dir) : -rightOf(dir);
    const V2 centre = pos + side * radius;
    const V2 spoke = pos - centre, heading = dir;
    const int n = arcPoints(radius, angle);
    for (int k = 1; k <= n; ++k) {
        const float phi = angle * static_cast<float>(k) / static_cast<float>(n);
        pos = centre + turned(spoke, phi);
        dir = turned(heading, phi);
        emit(speed, lane);
    }
}

// Turns towards `target` as tightly as allowed, then drives straight to it.
void PathBuilder::to(V2 target, float speed, float turnSpeed, int lane) {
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
void PathBuilder::uTurn(float lateral, float speed) {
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

float distanceOut(const Rect& r, V2 p, V2 d) {
    if (!r.contains(p)) return 0;
    const V2 l = r.local(p), dl{glm::dot(d, r.u), glm::dot(d, r.w)};
    float t = std::numeric_limits<float>::infinity();
    if (std::abs(dl.x) > 1e-4f) t = std::min(t, ((dl.x > 0 ? r.hu : -r.hu) - l.x) / dl.x);
    if (std::abs(dl.y) > 1e-4f) t = std::min(t, ((dl.y > 0 ? r.hw : -r.hw) - l.y) / dl.y);
    return std::isfinite(t) ? std::max(0.f, t) : 0.f;
}

namespace {
constexpr float trialStep = 3 * pi / 180;  // a trial turn's arcs
constexpr int trialArcs = 130;             // at most
}  // namespace

std::size_t trialTurnRoom(float radius) {
    return static_cast<std::size_t>(trialArcs) * static_cast<std::size_t>(PathBuilder::arcPoints(radius, trialStep));
}

void leaveAreas(PathBuilder& b, const std::vector<Rect>& areas, V2 goal, float inset, float speed, float turnSpeed,
                std::vector<PathPoint>& trialPoints) {
    constexpr float stepAngle = trialStep;
    for (int guard = 0; guard < 40; ++guard) {
        const auto in = std::find_if(areas.begin(), areas.end(), [&](const Rect& r) { return r.contains(b.pos); });
        if (in == areas.end()) return;
        const Rect safe = in->inflated(-inset);
        float a = angleTo(b.dir, goal - b.pos);
        if (std::abs(a) > 5 * stepAngle) {
            // The trial's points in a kept list (a copy of the builder would copy its points).
            PathBuilder trial;
            trial.pos = b.pos;
            trial.dir = b.dir;
            trial.radius = b.radius;
            trial.points.swap(trialPoints);
            trial.points.clear();
            const float side = a > 0 ? 1.f : -1.f;
            bool inside = true;
            for (int k = 0; k < trialArcs && side * a > stepAngle && inside; ++k) {
                trial.arc(side * stepAngle, turnSpeed);
                a = angleTo(trial.dir, goal - trial.pos);
                inside = safe.contains(trial.pos);
            }
            if (inside) {
                b.points.insert(b.points.end(), trial.points.begin(), trial.points.end());
                b.pos = trial.pos;
                b.dir = trial.dir;
            }
            trialPoints.swap(trial.points);
            if (!inside) {
                b.straight(2, turnSpeed);
                continue;
            }
        }
        b.straight(distanceOut(*in, b.pos, b.dir) + 1, speed);
    }
}

void Follower::follow(std::vector<PathPoint>& p) {
    path.swap(p);
    index = 0;
    finished = path.empty();
    steps.assign(path.size(), 0.f);
    for (std::size_t i = 1; i < path.size(); ++i) steps[i] = glm::length(path[i].p - path[i - 1].p);
}

// `speed` km/h with its sign, `yawRate` and `fullSteer` describe how the vehicle turns.
Follower::Controls Follower::update(V2 pos, V2 forward, float speed, float maxYawRate, float fullSteerSpeed) {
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
        if (i > index) run += steps[i];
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


}  // namespace furrow::autopilot
