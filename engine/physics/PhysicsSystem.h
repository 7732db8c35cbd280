#pragma once
// Runs the physics of a world: every physics step, after the components' physics-step calls, it
// moves the dynamic rigid bodies by their velocities, finds which colliders overlap, pushes
// dynamic bodies out of solid colliders and delivers the trigger and collision messages (the
// rules are written down in Collider.h).
//
// Broad phase: every collider sits in a uniform grid of square columns on the ground plane (x, z;
// the game is played on flat ground) by its world bounds. Each step only
// the moving colliders are looked at - those of a dynamic body, and those whose transform changed
// (Transform::version) - and each of them tests only what shares its cells. Colliders at rest
// keep their cells and their contacts: two resting colliders are never tested against each other,
// so a contact between them simply lasts. Colliders too big for the grid (a ground plate) are
// kept in a short list that every moving collider tests. The cost of a step therefore follows the
// number of moving colliders, not the number of colliders.
//
// Finding what moved without looking at every transform every step: colliders under a body, those
// in a contact and those sharing cells with a moving collider are checked every step; all others
// are checked in turns, so that each is looked at once every `restingSweepSteps` steps. A bodiless
// collider that a script moves far from anything moving is therefore noticed within that many
// steps (1 s by default); near a moving collider, or in a contact, at once.
//
// Colliders and bodies register themselves while they are live (through world.service<
// PhysicsSystem>()); install() also picks up those already live.
#include "engine/core/World.h"
#include "engine/physics/Shapes.h"

#include "engine/physics/FlatIndex.h"

#include <cstdint>
#include <vector>

namespace furrow {

class Collider;
class RigidBody;
class Transform;

class PhysicsSystem : public WorldSystem {
public:
    struct Settings {
        float cellSize = 2;  // metres; about the size of the small field objects' spacing
        // Contacts between solid colliders last while they are this close, so a body pushed out
        // to the surface does not collide anew every other step.
        float contactSlop = 1e-3f;
        int maxCellsPerCollider = 64;  // bigger colliders go to the short list
        int restingSweepSteps = 50;  // see above
    };
    // What the last step did, for tests and benchmarks.
    struct StepStats {
        int movingColliders = 0;
        int candidatePairs = 0;  // pairs whose bounds were compared
        int narrowTests = 0;     // pairs whose volumes were tested
        int contacts = 0;        // open contacts after the step
    };

    PhysicsSystem() : PhysicsSystem(Settings{}) {}
    explicit PhysicsSystem(Settings settings);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Hooks into the world's frame, becomes its PhysicsSystem service and registers the colliders
    // and bodies already live. uninstall() (also done by the destructor) undoes that without
    // sending any message. The world must outlive an installed system (or uninstall it first).
    void install(World& world);
    void uninstall();

    void physicsStepped(World& world) override;

    // Called by colliders and bodies as they go live and stop being live.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);

    std::size_t colliderCount() const { return colliderCount_; }
    std::size_t contactCount() const { return contactIndex_.size(); }
    bool isRegistered(const Collider& collider) const;
    // The colliders that `collider` has an open contact with.
    std::vector<Collider*> contactsOf(const Collider& collider) const;
    const StepStats& lastStep() const { return stats_; }
    const Settings& settings() const { return settings_; }

private:
    enum class PairKind : std::uint8_t { None, Trigger, Solid };
    enum class Message : std::uint8_t { Entered, Staying, Left, Collided };

    struct Proxy {
        Collider* collider = nullptr;  // nullptr: free slot
        RigidBody* body = nullptr;
        WorldShape shape;
        Aabb bounds;
        glm::ivec3 cellMin{0}, cellMax{0};
        bool inGrid = false;
        bool large = false;
        bool stale = false;             // met by a query after moving unseen
        std::uint32_t movedStep = 0;    // step in which it last moved
        std::uint32_t checkedStep = 0;  // step in which its transform was last looked at
        std::uint32_t queryStamp = 0;
    };
    struct Contact {
        std::uint32_t a = 0, b = 0;  // proxies, a < b
        PairKind kind = PairKind::None;
        bool alive = false;
        bool fresh = true;       // its first message is not yet queued
        bool announced = false;  // its entered message went out
        std::uint32_t seenStep = 0;
        std::uint64_t serial = 0;
        Penetration penetration;  // from a to b, as last found
    };
    struct Event {
        Message message;
        Collider* a;
        Collider* b;
        RigidBody* bodyA;
        RigidBody* bodyB;
        std::uint32_t contact;  // Left events need no live contact
        std::uint64_t serial;
    };

    static std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }
    PairKind pairKind(const Proxy& a, const Proxy& b) const;
    RigidBody* bodyFor(const Collider& collider) const;
    void integrateBodies();
    void findMoving();
    void check(std::uint32_t id);
    void markMoved(std::uint32_t id, std::uint64_t version);
    void rebuildBodied();
    void updateGrid(std::uint32_t id);
    void removeFromGrid(std::uint32_t id);
    void queryMoving(std::uint32_t id, bool late);
    void considerPair(std::uint32_t a, std::uint32_t b);
    void endContact(std::uint32_t index, std::vector<Event>& events);
    void processContacts();
    void resolvePenetrations();
    void refreshBodies(const RigidBody& changed);
    void deliverAll(std::vector<Event>& events);
    void deliver(const Event& event);
    void flushPendingLeaves();
    void compactContacts();

    // Cells: a key from the cell coordinates to the proxies whose bounds touch that cell.
    static std::uint64_t cellKey(int x, int y, int z);
    glm::ivec3 cellOf(glm::vec3 p) const;

    Settings settings_;
    float inverseCellSize_;
    World* world_ = nullptr;
    std::uint32_t step_ = 0;
    std::uint32_t queryStamp_ = 0;
    std::uint64_t nextSerial_ = 1;

    std::vector<Proxy> proxies_;
    // Hot data apart from the proxies, scanned every step to find what moved.
    std::vector<const Transform*> transforms_;
    std::vector<std::uint64_t> versions_;
    std::vector<std::uint32_t> freeProxies_;
    std::size_t colliderCount_ = 0;
    std::vector<std::uint32_t> moving_;
    std::vector<std::uint32_t> fresh_;    // added since the last step
    std::vector<std::uint32_t> bodied_;   // proxies under a body
    bool bodiedDirty_ = false;
    std::vector<std::uint32_t> stale_;    // met by a query, moved since last seen
    std::vector<std::uint32_t> late_;     // stale ones placed anew, to query (kept storage)
    std::uint32_t restingCursor_ = 0;
    std::vector<std::uint32_t> large_;
    // Cells hold only what touches them: a cell that empties is dropped and its list goes back
    // to the spares with its room. The room is given when the bodies are known (roomForBodies):
    // every list room for the colliders it holds plus all those under a body, and spare lists for
    // every cell the colliders under a body can cover at once. Driving over new ground therefore
    // takes spare lists and allocates nothing.
    FlatIndex cellIndex_;                             // cell key -> list in cellLists_
    std::vector<std::vector<std::uint32_t>> cellLists_;
    std::vector<std::uint32_t> spareLists_;
    std::size_t bodiedRoom_ = 0;  // room each list keeps for colliders under a body
    std::size_t carried_ = 0;     // colliders under the bodies, switched on or not
    std::size_t carriedCover_ = 0;  // the cells those cover at most at once
    std::size_t fullest_ = 0;       // the most colliders a cell held as a resting one came in
    std::vector<std::uint32_t>& cellAt(std::uint64_t key);
    void addToCell(std::uint64_t key, std::uint32_t id);
    void removeFromCell(std::uint64_t key, std::uint32_t id);
    void roomForBodies();
    std::size_t cellsCovered(const Aabb& bounds) const;
    void roomForContacts();

    std::vector<RigidBody*> bodies_;

    std::vector<Contact> contacts_;
    FlatIndex contactIndex_;

    std::vector<Event> events_;
    std::vector<Event> pendingLeaves_;
    struct Push {
        RigidBody* body;
        glm::vec3 moved;
    };
    std::vector<Push> pushes_;  // resolvePenetrations' list, kept from step to step
    bool delivering_ = false;
    StepStats stats_;
};

}  // namespace furrow
