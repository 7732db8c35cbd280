// The physics step: registration, integration, finding what moved and the broad phase grid.
// Contacts and the messages they send are in PhysicsContacts.cpp.
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace furrow {

namespace {
constexpr std::uint64_t neverSeen = ~std::uint64_t{0};
}

PhysicsSystem::PhysicsSystem(Settings settings) : settings_(settings), inverseCellSize_(1 / settings.cellSize) {
    assert(settings_.cellSize > 0 && "the grid needs a positive cell size");
}

PhysicsSystem::~PhysicsSystem() { uninstall(); }

void PhysicsSystem::install(World& world) {
    assert(!world_ && "a physics system serves one world");
    world_ = &world;
    world.addSystem(*this);
    world.provide<PhysicsSystem>(this);
    world.forEachLive<RigidBody>([&](RigidBody* body) { addBody(*body); });
    world.forEachLive<Collider>([&](Collider* collider) {
        if (collider->proxy_ == Collider::noProxy) addCollider(*collider);
    });
}

void PhysicsSystem::uninstall() {
    if (!world_) return;
    world_->removeSystem(*this);
    if (world_->service<PhysicsSystem>() == this) world_->provide<PhysicsSystem>(nullptr);
    for (Proxy& p : proxies_)
        if (p.collider) p.collider->proxy_ = Collider::noProxy;
    proxies_.clear();
    transforms_.clear();
    versions_.clear();
    freeProxies_.clear();
    fresh_.clear();
    bodied_.clear();
    stale_.clear();
    restingCursor_ = 0;
    colliderCount_ = 0;
    large_.clear();
    cellIndex_.clear();
    spareLists_.clear();
    for (std::uint32_t i = 0; i < cellLists_.size(); ++i) {
        cellLists_[i].clear();
        spareLists_.push_back(i);
    }
    bodies_.clear();
    contacts_.clear();
    contactIndex_.clear();
    pendingLeaves_.clear();
    world_ = nullptr;
}

bool PhysicsSystem::isRegistered(const Collider& collider) const {
    return collider.proxy_ != Collider::noProxy && collider.proxy_ < proxies_.size() &&
           proxies_[collider.proxy_].collider == &collider;
}

std::vector<Collider*> PhysicsSystem::contactsOf(const Collider& collider) const {
    std::vector<Collider*> out;
    if (!isRegistered(collider)) return out;
    const std::uint32_t id = collider.proxy_;
    for (const Contact& c : contacts_) {
        if (!c.alive) continue;
        if (c.a == id) out.push_back(proxies_[c.b].collider);
        else if (c.b == id) out.push_back(proxies_[c.a].collider);
    }
    return out;
}

// ---------------------------------------------------------------- registration

RigidBody* PhysicsSystem::bodyFor(const Collider& collider) const { return collider.attachedBody(); }

void PhysicsSystem::addCollider(Collider& collider) {
    if (isRegistered(collider)) return;
    std::uint32_t id;
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(proxies_.size());
        proxies_.emplace_back();
        transforms_.push_back(nullptr);
        versions_.push_back(neverSeen);
        // Every proxy may be freed, added or moved in one step: room for all of them in those lists.
        if (freeProxies_.capacity() < proxies_.capacity())
            for (std::vector<std::uint32_t>* list : {&freeProxies_, &fresh_, &moving_, &stale_, &late_})
                list->reserve(proxies_.capacity());
    }
    Proxy& p = proxies_[id];
    p = Proxy{};
    p.collider = &collider;
    p.body = bodyFor(collider);
    if (p.body) bodiedDirty_ = true;
    fresh_.push_back(id);
    transforms_[id] = &collider.object().transform();
    versions_[id] = neverSeen;  // counts as moved on its first step, so it finds what it overlaps
    collider.proxy_ = id;
    ++colliderCount_;
}

void PhysicsSystem::removeCollider(Collider& collider) {
    if (!isRegistered(collider)) return;
    const std::uint32_t id = collider.proxy_;
    for (std::uint32_t i = 0; i < contacts_.size(); ++i)
        if (contacts_[i].alive && (contacts_[i].a == id || contacts_[i].b == id)) endContact(i, pendingLeaves_);
    removeFromGrid(id);
    if (proxies_[id].body) bodiedDirty_ = true;
    // It stays in fresh_ (a scene's teardown would walk that list once per collider): the step's
    // check skips a free proxy, and one reused meanwhile is checked once all the same.
    proxies_[id] = Proxy{};
    transforms_[id] = nullptr;
    versions_[id] = neverSeen;
    freeProxies_.push_back(id);
    collider.proxy_ = Collider::noProxy;
    --colliderCount_;
    if (!delivering_) flushPendingLeaves();
}

void PhysicsSystem::addBody(RigidBody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
    refreshBodies(body);
}

void PhysicsSystem::removeBody(RigidBody& body) {
    std::erase(bodies_, &body);
    refreshBodies(body);
}

void PhysicsSystem::refreshBodies(const RigidBody& changed) {
    // The colliders under the body's object, and any that still name it (one moved out from
    // under it that no step has seen yet).
    const SceneObject& root = changed.object();
    for (Proxy& p : proxies_) {
        if (!p.collider) continue;
        const SceneObject& o = p.collider->object();
        if (p.body == &changed || &o == &root || root.isAncestorOf(o)) p.body = bodyFor(*p.collider);
    }
    bodiedDirty_ = true;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::physicsStepped(World&) {
    ++step_;
    stats_ = {};
    integrateBodies();
    const bool added = !fresh_.empty();
    findMoving();
    for (std::uint32_t id : moving_) {
        Proxy& p = proxies_[id];
        p.shape = p.collider->worldShape();
        p.bounds = p.shape.bounds();
        updateGrid(id);
    }
    if (added) roomForBodies();  // new colliders in the grid: room for what they may touch
    for (std::uint32_t id : moving_) queryMoving(id, false);
    // Colliders the queries met that had moved unseen: placed anew, then they look around too.
    while (!stale_.empty()) {
        std::vector<std::uint32_t>& late = late_;
        late.clear();
        for (std::uint32_t id : stale_) {
            Proxy& p = proxies_[id];
            p.stale = false;
            if (p.movedStep == step_) continue;
            markMoved(id, transforms_[id]->version());
            p.shape = p.collider->worldShape();
            p.bounds = p.shape.bounds();
            updateGrid(id);
            late.push_back(id);
        }
        stale_.clear();
        for (std::uint32_t id : late) queryMoving(id, true);
    }
    processContacts();
    resolvePenetrations();
    deliverAll(events_);
    compactContacts();
    stats_.movingColliders = static_cast<int>(moving_.size());
    stats_.contacts = static_cast<int>(contactIndex_.size());
}

void PhysicsSystem::integrateBodies() {
    const float dt = Time::physicsStep;
    for (RigidBody* body : bodies_) {
        if (body->isKinematic) continue;
        if (body->drag > 0) body->velocity *= 1.f / (1.f + body->drag * dt);
        Transform& t = body->object().transform();
        if (body->velocity != glm::vec3(0)) t.setPosition(t.position() + body->velocity * dt);
        const float spin = glm::length(body->angularVelocity);
        if (spin > 0) t.setRotation(glm::angleAxis(spin * dt, body->angularVelocity / spin) * t.rotation());
    }
}

void PhysicsSystem::rebuildBodied() {
    bodied_.clear();
    for (std::uint32_t id = 0; id < proxies_.size(); ++id)
        if (proxies_[id].collider && proxies_[id].body) bodied_.push_back(id);
    bodiedDirty_ = false;
    // What the bodies may carry: every collider under them, switched on or not (a tool's working
    // zones are switched on and off as it works), and the cells those can cover at once.
    carried_ = bodied_.size();
    carriedCover_ = 0;
    std::size_t under = 0;
    for (const RigidBody* body : bodies_)
        body->object().visitAllInChildren<Collider>(
            [&](const Collider* c) {
                ++under;
                carriedCover_ += cellsCovered(c->worldShape().bounds());
            },
            true);
    carried_ = std::max(carried_, under);
    roomForBodies();
}

std::size_t PhysicsSystem::cellsCovered(const Aabb& bounds) const {
    // Turned any way on the ground, bounds this wide cover at most side x side cells; a collider
    // too big for the grid covers none (it goes to the short list).
    const float reach = glm::length(glm::vec2(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z));
    const auto side = static_cast<std::size_t>(std::ceil(reach * inverseCellSize_)) + 1;
    return side * side <= static_cast<std::size_t>(settings_.maxCellsPerCollider) ? side * side : 0;
}

void PhysicsSystem::roomForBodies() {
    // Contacts need a moving collider: each collider under a body touches at most what fills
    // the cells it covers.
    const std::size_t fullest = fullest_;
    std::size_t touches = 0;
    for (std::uint32_t id : bodied_) {
        const std::size_t cells = cellsCovered(proxies_[id].collider->worldShape().bounds());
        touches += cells > 0 ? cells * fullest : colliderCount_;
    }
    touches = std::min(touches, colliderCount_ * std::max<std::size_t>(bodied_.size(), 1));
    if (touches > contacts_.capacity()) {
        contacts_.reserve(touches);
        roomForContacts();
    }
    if (carried_ > bodiedRoom_) {
        bodiedRoom_ = carried_;
        for (std::uint32_t list : spareLists_) cellLists_[list].reserve(bodiedRoom_);
    }
    if (spareLists_.size() < carriedCover_) {
        cellLists_.reserve(cellLists_.size() + carriedCover_ - spareLists_.size());
        spareLists_.reserve(cellLists_.capacity());
        while (spareLists_.size() < carriedCover_) {
            spareLists_.push_back(static_cast<std::uint32_t>(cellLists_.size()));
            cellLists_.emplace_back().reserve(bodiedRoom_);
        }
    }
    cellIndex_.reserve(cellIndex_.size() + spareLists_.size());
}

void PhysicsSystem::markMoved(std::uint32_t id, std::uint64_t version) {
    Proxy& p = proxies_[id];
    if (version != versions_[id]) {
        // Moved by someone: it may also have changed parents, so check its body still holds it
        // (cheap) before looking it up again (rare).
        bool stillUnder = false;
        if (p.body)
            for (const SceneObject* o = &p.collider->object(); o && !stillUnder; o = o->parent())
                stillUnder = o == &p.body->object();
        if (!stillUnder) {
            RigidBody* body = bodyFor(*p.collider);
            if (body != p.body) bodiedDirty_ = true;
            p.body = body;
        }
        versions_[id] = version;
    }
    p.movedStep = step_;
    p.checkedStep = step_;
    moving_.push_back(id);
}

void PhysicsSystem::check(std::uint32_t id) {
    Proxy& p = proxies_[id];
    if (!p.collider || p.checkedStep == step_) return;
    p.checkedStep = step_;
    const std::uint64_t version = transforms_[id]->version();
    const bool dynamic = p.body && !p.body->isKinematic;
    if (dynamic || version != versions_[id]) markMoved(id, version);
}

void PhysicsSystem::findMoving() {
    moving_.clear();
    if (bodiedDirty_) rebuildBodied();
    for (std::uint32_t id : fresh_) check(id);
    fresh_.clear();
    for (std::uint32_t id : bodied_) check(id);
    for (const Contact& c : contacts_) {
        if (!c.alive) continue;
        check(c.a);
        check(c.b);
    }
    const auto slots = static_cast<std::uint32_t>(transforms_.size());
    const auto sweep = static_cast<std::uint32_t>(std::max(1, settings_.restingSweepSteps));
    const std::uint32_t turns = (slots + sweep - 1) / sweep;
    for (std::uint32_t k = 0; k < turns; ++k) {
        if (restingCursor_ >= slots) restingCursor_ = 0;
        check(restingCursor_++);
    }
}

// ---------------------------------------------------------------- grid

std::uint64_t PhysicsSystem::cellKey(int x, int y, int z) {
    constexpr std::uint64_t mask = (1u << 21) - 1;
    return (static_cast<std::uint64_t>(x) & mask) | ((static_cast<std::uint64_t>(y) & mask) << 21) |
           ((static_cast<std::uint64_t>(z) & mask) << 42);
}

glm::ivec3 PhysicsSystem::cellOf(glm::vec3 p) const {
    // Far-away values clamp to the edge cells (the key keeps 21 bits per axis).
    constexpr float limit = (1 << 20) - 1;
    auto cell = [&](float v) {
        const float c = std::clamp(v * inverseCellSize_, -limit, limit);
        const int i = static_cast<int>(c);  // towards zero; floor for negatives below
        return i - (c < static_cast<float>(i));
    };
    // Columns: the ground is flat, so height would only put the same colliders in more cells.
    return {cell(p.x), 0, cell(p.z)};
}

std::vector<std::uint32_t>& PhysicsSystem::cellAt(std::uint64_t key) {
    bool made = false;
    std::uint32_t& list = cellIndex_.insert(key, 0, &made);
    if (made) {
        if (spareLists_.empty()) {
            spareLists_.reserve(cellLists_.size() + 1);
            spareLists_.push_back(static_cast<std::uint32_t>(cellLists_.size()));
            cellLists_.emplace_back();
        }
        list = spareLists_.back();
        spareLists_.pop_back();
    }
    return cellLists_[list];
}

void PhysicsSystem::addToCell(std::uint64_t key, std::uint32_t id) {
    std::vector<std::uint32_t>& items = cellAt(key);
    // A resting collider's cell keeps room for all the colliders under a body as well, so
    // that they pass through it without growing its list.
    const std::size_t want = std::max(items.size() + 1 + (proxies_[id].body ? 0 : bodiedRoom_), bodiedRoom_);
    if (want > items.capacity()) items.reserve(std::max(want, 2 * items.capacity()));
    items.push_back(id);
    if (!proxies_[id].body) fullest_ = std::max(fullest_, items.size());  // what resting colliders fill
}

void PhysicsSystem::removeFromCell(std::uint64_t key, std::uint32_t id) {
    std::uint32_t* list = cellIndex_.find(key);
    assert(list);
    std::vector<std::uint32_t>& items = cellLists_[*list];
    auto at = std::find(items.begin(), items.end(), id);
    assert(at != items.end());
    *at = items.back();
    items.pop_back();
    if (items.empty()) {
        spareLists_.push_back(*list);  // its room kept for the next cell made
        cellIndex_.erase(key);
    }
}

void PhysicsSystem::removeFromGrid(std::uint32_t id) {
    Proxy& p = proxies_[id];
    if (!p.inGrid) return;
    if (p.large) {
        std::erase(large_, id);
    } else {
        for (int x = p.cellMin.x; x <= p.cellMax.x; ++x)
            for (int y = p.cellMin.y; y <= p.cellMax.y; ++y)
                for (int z = p.cellMin.z; z <= p.cellMax.z; ++z) removeFromCell(cellKey(x, y, z), id);
    }
    p.inGrid = false;
}

void PhysicsSystem::updateGrid(std::uint32_t id) {
    Proxy& p = proxies_[id];
    const glm::ivec3 lo = cellOf(p.bounds.min), hi = cellOf(p.bounds.max);
    if (p.inGrid && lo == p.cellMin && hi == p.cellMax) return;
    removeFromGrid(id);
    p.cellMin = lo;
    p.cellMax = hi;
    p.inGrid = true;
    const glm::i64vec3 span = glm::i64vec3(hi - lo) + glm::i64vec3(1);
    p.large = span.x * span.y * span.z > settings_.maxCellsPerCollider;
    if (p.large) {
        large_.push_back(id);
        return;
    }
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) addToCell(cellKey(x, y, z), id);
}

void PhysicsSystem::queryMoving(std::uint32_t id, bool late) {
    const std::uint32_t stamp = ++queryStamp_;
    const Aabb reach = proxies_[id].bounds.expanded(settings_.contactSlop);
    auto visit = [&](std::uint32_t other) {
        if (other == id) return;
        Proxy& q = proxies_[other];
        if (q.queryStamp == stamp || q.stale) return;
        q.queryStamp = stamp;
        if (q.movedStep == step_) {
            // Two moving colliders find each other; the lower one tests the pair. A late query
            // tests all it meets (a pair tested twice in a step is simply seen again).
            if (other < id && !late) return;
        } else if (q.checkedStep != step_) {
            q.checkedStep = step_;
            if (transforms_[other]->version() != versions_[other]) {
                q.stale = true;
                stale_.push_back(other);  // its cells and volume are old: it is placed anew first
                return;
            }
        }
        ++stats_.candidatePairs;
        if (!reach.overlaps(q.bounds)) return;
        considerPair(id, other);
    };
    const Proxy& p = proxies_[id];
    if (p.large) {
        // A big moving collider: test everything (the grid would cost it more).
        for (std::uint32_t other = 0; other < proxies_.size(); ++other)
            if (proxies_[other].collider && proxies_[other].inGrid) visit(other);
        return;
    }
    for (std::uint32_t other : large_) visit(other);
    const glm::ivec3 lo = cellOf(reach.min), hi = cellOf(reach.max);
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) {
                const std::uint32_t* list = cellIndex_.find(cellKey(x, y, z));
                if (!list) continue;
                // Copy-free walk: considerPair never changes the grid.
                for (std::uint32_t other : cellLists_[*list]) visit(other);
            }
}

}  // namespace furrow
