#pragma once
// Paths: points half a metre apart, each with the speed to drive there (km/h) and the field lane
// it belongs to (-1 for the ways between).
#include "app/autopilot/Ground.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace furrow::autopilot {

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
    // The points arc() lays on a turn of `angle` on a circle of `radius`: one every `spacing`
    // metres, at least one.
    static int arcPoints(float radius, float angle) {
        return std::max(1, static_cast<int>(std::ceil(radius * std::abs(angle) / spacing)));
    }

    void emit(float speed, int lane) { points.push_back({pos, speed, lane}); }

    void straight(float length, float speed, int lane = -1);

    // Turns by `angle` radians (to the right when positive) on a circle of `radius`.
    void arc(float angle, float speed, int lane = -1);

    // Turns towards `target` as tightly as allowed, then drives straight to it.
    void to(V2 target, float speed, float turnSpeed, int lane = -1);

    // A headland turn onto the parallel lane `lateral` metres to the side (right when positive),
    // ending at the same point along the lanes, heading back. Lanes far enough apart get two
    // quarter turns with a straight between; close ones a loop that first swings away.
    void uTurn(float lateral, float speed);
};


// How far from `p` along the unit direction `d` the edge of `r` is (0 when `p` is outside).
float distanceOut(const Rect& r, V2 p, V2 d);


// The way out of the areas the vehicle stands in, towards `goal`: it turns towards the goal
// where the turn stays well inside the area (else it first goes on a little), then leaves
// straight, so that it crosses the edge once (turning near the edge could leave the area and
// come back into it). `inset` is how far inside the edge a turn must stay. A trial turn is laid
// in `trial` (its room kept: see trialTurnRoom).
void leaveAreas(PathBuilder& b, const std::vector<Rect>& areas, V2 goal, float inset, float speed, float turnSpeed,
                std::vector<PathPoint>& trial);
// The most points a trial turn of leaveAreas lays on a circle of `radius`.
std::size_t trialTurnRoom(float radius);


// Follows a path by pure pursuit: steers for a point a little ahead on the path and keeps to the
// path's speeds, slowing in time for slower stretches.
struct Follower {
    std::vector<PathPoint> path;
    std::size_t index = 0;
    bool finished = true;
    std::vector<float> steps;  // steps[i]: from point i - 1 to point i, measured once per path

    struct Controls {
        float throttle = 0, brake = 0, steer = 0;
        float targetSpeed = 0;  // km/h
    };

    // Takes the points of `p`, leaving it the points of the path followed before (so a planner
    // can build its next path in their room).
    void follow(std::vector<PathPoint>& p);
    void follow(std::vector<PathPoint>&& p) { follow(p); }
    int lane() const { return finished || path.empty() ? -1 : path[index].lane; }

    // `speed` km/h with its sign, `yawRate` and `fullSteer` describe how the vehicle turns.
    Controls update(V2 pos, V2 forward, float speed, float maxYawRate, float fullSteerSpeed);
};

}  // namespace furrow::autopilot
