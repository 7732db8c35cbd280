/*
 * Turns contact messages into lines of text that a test can compare as a whole. A test places
 * objects, gives them bodies, colliders and probes, runs some steps and then takes the journal.
 * Every probe added through the fixture writes to the same journal, so the order of its lines is
 * the order of delivery across objects. Taking the journal empties it, so each check sees only
 * what happened since the one before.
 */
#pragma once
// A world with the physics installed, a probe that writes down every contact message it gets, and
// helpers to place bodies and colliders.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace furrow::testing {

using Lines = std::vector<std::string>;

// Notes "label:message:otherObjectName" for each message.
class ContactProbe : public Component {
public:
    std::string label;
    // Not owned, so it must outlive the probe's last message. While it is null nothing is noted,
    // but `onEntered` is still called.
    Lines* journal = nullptr;
    std::function<void(ContactProbe&, Collider&)> onEntered;

protected:
    void onTriggerEntered(Collider& other) override {
        note("entered", other);
        // Called after the note, so that lines caused by the handler follow the line that set it
        // off.
        if (onEntered) onEntered(*this, other);
    }
    void onTriggerStaying(Collider& other) override { note("staying", other); }
    void onTriggerLeft(Collider& other) override { note("left", other); }
    void onCollided(Collider& other) override { note("collided", other); }

private:
    void note(const char* message, Collider& other) {
        if (journal) journal->push_back(label + ":" + message + ":" + other.object().name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : world(registry) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        physics.install(world);
    }
    // Members die in reverse order, the journal and the physics before the world. Clearing the
    // world here lets any last messages find both alive.
    ~PhysicsFixture() override { world.clear(); }

    SceneObject& object(const std::string& name, glm::vec3 position = glm::vec3(0), SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(SceneObject& o, glm::vec3 size = glm::vec3(1), bool trigger = false) {
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    SphereCollider& sphere(SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.add<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    RigidBody& body(SceneObject& o, bool kinematic) {
        auto& b = o.add<RigidBody>();
        b.isKinematic = kinematic;
        return b;
    }
    ContactProbe& probe(SceneObject& o, std::string label) {
        auto& p = o.add<ContactProbe>();
        p.label = std::move(label);
        p.journal = &journal;
        return p;
    }
    // One frame of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(Time::physicsStep);
    }
    Lines take() {
        Lines out;
        out.swap(journal);
        return out;
    }
    static long count(const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    // The order of these members matters: `world` is constructed from `registry`, which must
    // therefore be declared before it.
    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    Lines journal;
};

}  // namespace furrow::testing
