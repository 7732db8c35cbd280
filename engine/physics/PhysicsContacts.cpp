// The physics system's contacts: pairs found by the step's queries, how they start, stay and
// end, pushing solid colliders apart, and the trigger and collision messages they send.
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace furrow {

// ---------------------------------------------------------------- contacts

PhysicsSystem::PairKind PhysicsSystem::pairKind(const Proxy& a, const Proxy& b) const {
    if (!a.body && !b.body) return PairKind::None;
    if (a.body == b.body) return PairKind::None;
    if (a.collider->isTrigger || b.collider->isTrigger) return PairKind::Trigger;
    if ((a.body && !a.body->isKinematic) || (b.body && !b.body->isKinematic)) return PairKind::Solid;
    return PairKind::None;
}

void PhysicsSystem::considerPair(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t a = std::min(x, y), b = std::max(x, y);
    const Proxy& pa = proxies_[a];
    const Proxy& pb = proxies_[b];
    const PairKind kind = pairKind(pa, pb);
    if (kind == PairKind::None) return;
    ++stats_.narrowTests;
    const std::uint64_t key = pairKey(a, b);
    const std::uint32_t* found = contactIndex_.find(key);
    const std::uint32_t index = found ? *found : 0;
    if (found && contacts_[index].kind != kind) {
        // A trigger flag or a body's kind changed under an open contact: it ends, a new one starts.
        endContact(index, events_);
        found = nullptr;
    }
    const bool open = found != nullptr;
    const float threshold = open && kind == PairKind::Solid ? -settings_.contactSlop : 0.f;
    const Penetration pen = penetration(pa.shape, pb.shape, threshold);
    if (pen.depth <= threshold) return;
    if (open) {
        Contact& c = contacts_[index];
        c.seenStep = step_;
        c.penetration = pen;
        return;
    }
    Contact c;
    c.a = a;
    c.b = b;
    c.kind = kind;
    c.alive = true;
    c.fresh = true;
    c.seenStep = step_;
    c.serial = nextSerial_++;
    c.penetration = pen;
    contactIndex_.insert(key, static_cast<std::uint32_t>(contacts_.size()));
    const std::size_t room = contacts_.capacity();
    contacts_.push_back(c);
    if (contacts_.capacity() != room) roomForContacts();
}

void PhysicsSystem::roomForContacts() {
    // A step sends at most one message a contact; a removal leaves at most every contact.
    events_.reserve(contacts_.capacity());
    pendingLeaves_.reserve(contacts_.capacity());
    contactIndex_.reserve(contacts_.capacity());
}

void PhysicsSystem::endContact(std::uint32_t index, std::vector<Event>& events) {
    Contact& c = contacts_[index];
    assert(c.alive);
    c.alive = false;
    contactIndex_.erase(pairKey(c.a, c.b));
    // Only a contact whose entered message went out is left; one never announced just ends.
    if (c.kind == PairKind::Trigger && c.announced) {
        const Proxy& pa = proxies_[c.a];
        const Proxy& pb = proxies_[c.b];
        events.push_back({Message::Left, pa.collider, pb.collider, pa.body, pb.body, index, c.serial});
    }
}

void PhysicsSystem::processContacts() {
    const auto count = static_cast<std::uint32_t>(contacts_.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        Contact& c = contacts_[i];
        if (!c.alive) continue;
        const Proxy& pa = proxies_[c.a];
        const Proxy& pb = proxies_[c.b];
        if (c.seenStep != step_) {
            // Not found again: over if either side moved (it was looked for) or the pair no
            // longer qualifies; two resting colliders keep their contact.
            const bool lookedFor = pa.movedStep == step_ || pb.movedStep == step_;
            if (lookedFor || pairKind(pa, pb) != c.kind) {
                endContact(i, events_);
                continue;
            }
        }
        if (c.fresh) {
            c.fresh = false;
            const Message m = c.kind == PairKind::Trigger ? Message::Entered : Message::Collided;
            events_.push_back({m, pa.collider, pb.collider, pa.body, pb.body, i, c.serial});
        } else if (c.kind == PairKind::Trigger) {
            events_.push_back({Message::Staying, pa.collider, pb.collider, pa.body, pb.body, i, c.serial});
        }
    }
}

void PhysicsSystem::resolvePenetrations() {
    // Pushes add up per body, and what earlier contacts pushed counts against later ones, so a
    // body touching a wall with two colliders moves out once, not twice.
    std::vector<Push>& pushes = pushes_;
    pushes.clear();
    // Index of the body's push, or -1 for a body that is not pushed (none, or kinematic).
    auto pushOf = [&](RigidBody* b) -> int {
        if (!b || b->isKinematic) return -1;
        for (std::size_t i = 0; i < pushes.size(); ++i)
            if (pushes[i].body == b) return static_cast<int>(i);
        pushes.push_back({b, glm::vec3(0)});
        return static_cast<int>(pushes.size() - 1);
    };
    for (Contact& c : contacts_) {
        if (!c.alive || c.kind != PairKind::Solid || c.seenStep != step_ || c.penetration.depth <= 0) continue;
        RigidBody* ba = proxies_[c.a].body;
        RigidBody* bb = proxies_[c.b].body;
        const int ia = pushOf(ba), ib = pushOf(bb);
        glm::vec3* movedA = ia < 0 ? nullptr : &pushes[static_cast<std::size_t>(ia)].moved;
        glm::vec3* movedB = ib < 0 ? nullptr : &pushes[static_cast<std::size_t>(ib)].moved;
        const glm::vec3 n = c.penetration.normal;  // a towards b
        const float depth = c.penetration.depth - glm::dot((movedB ? *movedB : glm::vec3(0)) - (movedA ? *movedA : glm::vec3(0)), n);
        c.penetration.depth = 0;
        // Shares of the push: by inverse mass between two dynamic bodies, all of it otherwise.
        float shareA = movedA ? 1.f : 0.f, shareB = movedB ? 1.f : 0.f;
        if (movedA && movedB) {
            const float wa = 1.f / std::max(ba->mass, 1e-6f), wb = 1.f / std::max(bb->mass, 1e-6f);
            shareA = wa / (wa + wb);
            shareB = wb / (wa + wb);
        }
        if (depth > 0) {
            if (movedA) *movedA -= n * depth * shareA;
            if (movedB) *movedB += n * depth * shareB;
        }
        // The part of the velocities that drives them into each other goes.
        if (movedA && movedB) {
            const float va = glm::dot(ba->velocity, n), vb = glm::dot(bb->velocity, n);
            if (va > vb) {
                const float common = va * shareB + vb * shareA;  // momentum kept, inelastic
                ba->velocity += n * (common - va);
                bb->velocity += n * (common - vb);
            }
        } else if (movedA) {
            const float into = glm::dot(ba->velocity, n);
            if (into > 0) ba->velocity -= n * into;
        } else if (movedB) {
            const float into = glm::dot(bb->velocity, -n);
            if (into > 0) bb->velocity += n * into;
        }
    }
    for (const Push& p : pushes) {
        if (p.moved == glm::vec3(0)) continue;
        Transform& t = p.body->object().transform();
        t.setPosition(t.position() + p.moved);
    }
}

void PhysicsSystem::compactContacts() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        if (!contacts_[i].alive) continue;
        if (out != i) contacts_[out] = contacts_[i];
        contactIndex_[pairKey(contacts_[out].a, contacts_[out].b)] = static_cast<std::uint32_t>(out);
        ++out;
    }
    contacts_.resize(out);
}

// ---------------------------------------------------------------- messages

void PhysicsSystem::deliverAll(std::vector<Event>& events) {
    delivering_ = true;
    // Handlers may end contacts (their left messages wait in pendingLeaves_) but never add events
    // to this list, so an index walk is safe.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event e = events[i];
        const bool current = e.message == Message::Left ||
                             (e.contact < contacts_.size() && contacts_[e.contact].alive &&
                              contacts_[e.contact].serial == e.serial);
        if (current) {
            if (e.message == Message::Entered) contacts_[e.contact].announced = true;
            deliver(e);
        }
        flushPendingLeaves();
    }
    events.clear();
    delivering_ = false;
}

void PhysicsSystem::flushPendingLeaves() {
    const bool outer = !delivering_;
    delivering_ = true;
    // Left messages ended by a handler of these messages join the end of the list.
    for (std::size_t i = 0; i < pendingLeaves_.size(); ++i) {
        const Event e = pendingLeaves_[i];
        deliver(e);
    }
    pendingLeaves_.clear();
    if (outer) delivering_ = false;
}

namespace {

void sendTo(SceneObject& object, int message, Collider& other) {
    // A handler may add components to this object; those are not told about this contact.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *object.components()[i];
        if (!c.isLive()) continue;
        switch (message) {
            case 0: PhysicsMessages::triggerEntered(c, other); break;
            case 1: PhysicsMessages::triggerStaying(c, other); break;
            case 2: PhysicsMessages::triggerLeft(c, other); break;
            default: PhysicsMessages::collided(c, other); break;
        }
    }
}

void sendToSide(int message, Collider& self, RigidBody* body, Collider& other) {
    SceneObject& own = self.object();
    sendTo(own, message, other);
    if (body && &body->object() != &own) sendTo(body->object(), message, other);
}

}  // namespace

void PhysicsSystem::deliver(const Event& e) {
    const int m = static_cast<int>(e.message);
    sendToSide(m, *e.a, e.bodyA, *e.b);
    sendToSide(m, *e.b, e.bodyB, *e.a);
}

}  // namespace furrow
