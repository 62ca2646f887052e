#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/app.h"
#include "engine/physics/contact_tracker.h"

class btCollisionObject;
class btPersistentManifold;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsProxy;

struct RaycastHit {
    // The object that owns the hit body, or the hit collider's own object when it is static.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics simulation of the run, on Bullet: an App service (`app.service<PhysicsWorld>()`)
// that steps once per fixed step of the App's clock, so nothing moves at time scale 0.
//
// Each step: bodies and colliders take changed fields and the poses set through transforms;
// Bullet steps once by the fixed step; dynamic bodies write their poses back; then contacts are
// compared with those of the step before and reported, outside Bullet's callbacks, with
// duplicate pairs removed:
// - Collisions are tracked per pair of bodies (a static collider counts as a body of its own):
//   onCollisionEnter once when they start touching, onCollisionExit once when they part. They go
//   to the components of the object that owns each body and of the touching collider's own
//   object (once per component). At least one side is a dynamic body.
// - Trigger overlaps are tracked per pair of colliders: onTriggerEnter, then onTriggerStay every
//   step while they overlap, then onTriggerExit, to both sides (each side's collider object and
//   its body's object). At least one side has a body (dynamic or kinematic).
// - Order within a step: exits, enters, stays, each in a fixed order of the pairs, so runs repeat.
// - A collider that leaves the simulation while touching (disabled, deactivated, destroyed, its
//   body gone) ends its pairs at once with their exit events, so every enter has its exit. The
//   exits go to components that are still enabled on active objects: the other side always gets
//   them; the leaving side only when its object stays active (just the collider was disabled),
//   since a deactivated or destroyed side gets onDisable instead.
// - Pairs are kept only where a side's body object or collider object carries (enabled or not)
//   a component that declares a trigger or collision hook: contacts nobody hears cost nothing,
//   and a listener added during a contact hears it start at the next step.
// - Events go only to enabled components on active objects. A handler may end pairs (by
//   deactivating or destroying things): their exits follow once the event being delivered is
//   done, and later events of the step for pairs that no longer exist are dropped; an enter
//   reaches both sides even when the first side's handler ends the pair.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // The nearest hit along the ray within maxDistance. Triggers are skipped unless hitTriggers;
    // a collider the ray starts inside is not hit. False for a zero direction.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, bool hitTriggers = false);

    void fixedStep(float deltaTime) override;
    int64_t stepCount() const { return stepCount_; }
    // While a whole scene goes, colliders leave Bullet's broadphase together at the end.
    void teardownBegins() override;
    void teardownEnds() override;

    // The Bullet world underneath, for tools and benchmarks.
    btDiscreteDynamicsWorld& bulletWorld();

    // Registration by the physics components.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // After a collision object's shape was replaced: drops its cached contact algorithms.
    void shapeReplaced(btCollisionObject& object);
    void updateBounds(btCollisionObject& object);

private:
    friend class Collider;
    struct Bullet;

    void syncBeforeStep();
    void syncOrQueue(Collider& collider, const glm::vec3& scale);
    void refreshOutdatedColliders();
    void listCollider(Collider& collider);
    void unlistCollider(Collider& collider);
    void queueMoved(Collider& collider);
    void syncAfterStep();
    void collectContacts();
    static void markGround(const btPersistentManifold& manifold, const PhysicsProxy& a,
                           const PhysicsProxy& b);
    bool mayHear(const PhysicsProxy& proxy) const;
    static bool sideMayHear(const PhysicsProxy& proxy);
    void addCandidate(const btPersistentManifold& manifold, const PhysicsProxy& a,
                      const PhysicsProxy& b, bool trigger);
    void dispatch(const std::vector<physics_detail::ContactEvent>& events);
    void deliver(const physics_detail::ContactEvent& event);
    void deliverNow(const physics_detail::ContactEvent& event);
    // Exits of pairs ended while an event was being delivered go out right after it.
    void flushEnded();
    void deliverSide(physics_detail::ContactKind kind, const physics_detail::ContactPair& pair,
                     const physics_detail::ContactSide& self,
                     const physics_detail::ContactSide& other);
    void endPairsOf(const void* party);
    void removeFromBullet(Collider& collider);
    void finishBulkRemoval();
    void attachToBody(Collider& collider, Rigidbody& body);
    void addStandalone(Collider& collider);
    void adoptColliders(Rigidbody& body);

    App* app_;
    std::unique_ptr<Bullet> bullet_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Rigidbody*> bodies_;
    // Colliders of bodies, looked at every step; static ones only when they moved or changed,
    // and kept in no list, so that a teardown does not touch one collider for another.
    std::vector<Collider*> attached_;
    std::vector<Collider*> moved_;
    std::vector<Collider*> draining_;
    std::vector<Collider*> outdated_;
    physics_detail::ContactTracker contacts_;
    std::vector<physics_detail::ContactEvent> events_;
    std::vector<physics_detail::ContactEvent> ended_;
    int delivering_ = 0;
    int64_t stepCount_ = 0;
    int teardowns_ = 0;
    // Collision objects and shapes of colliders removed in a teardown, kept until the broadphase
    // has let go of them.
    std::vector<std::unique_ptr<btCollisionObject>> retiredObjects_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
};

}  // namespace engine
