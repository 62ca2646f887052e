#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// Bullet's pair cache whose per-object cleanup can be put off while the broadphase defers that
// object's removal: the broadphase then drops all such pairs in one pass.
class DeferringPairCache : public btHashedOverlappingPairCache {
public:
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;

    bool deferring = false;
};

// Bullet's dynamics world whose objects can leave its list of collision objects in bulk. Bullet
// takes an object out of that list by moving the last one into its place, which reads and writes
// that other object: when a whole scene goes, one more object fetched from memory for each one
// removed. While holding, a removed object's slot is only emptied and its removal noted; settle
// then puts the survivors in the very order Bullet's own removals would have left them (the
// order reaches the solver, so runs repeat), touching none of the removed objects.
class BulkWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void hold();
    void settle();
    // Objects in the list, not counting the emptied slots.
    int liveObjects() const { return m_collisionObjects.size() - holes_; }

    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    void leave(btCollisionObject& object);
    void noteAdditions();
    void replayRemovals();

    bool holding_ = false;
    int holes_ = 0;
    int heldSize_ = 0;   // the list's size when holding began
    int knownSize_ = 0;  // slots accounted for in the log
    // What happened to the list while holding, in order: the slot of a removed object, or
    // ~slot for an object added there.
    std::vector<int> log_;
};

// Bullet's AABB-tree broadphase, able to remove many proxies at once. Removing a proxy one by one
// walks the tree up from its leaf and scans every pair; when a whole scene goes that is most of
// the cost. While deferring, a removed proxy is only noted; finishRemovals then drops the pairs
// of all noted proxies in one pass over the cache and takes them out of the trees: one by one
// when few go, or, when at least as many go as stay, by emptying both trees at once and putting
// the survivors (the world's remaining collision objects) back. Every query of the trees
// finishes pending removals first, so nothing ever walks a removed proxy or its collision object.
class BulkBroadphase : public btDbvtBroadphase {
public:
    BulkBroadphase(DeferringPairCache& pairs, btDispatcher& dispatcher);
    ~BulkBroadphase() override;
    BulkBroadphase(const BulkBroadphase&) = delete;
    BulkBroadphase& operator=(const BulkBroadphase&) = delete;

    // The world's collision objects: after the removals, their proxies are all that stays.
    void setSurvivors(const BulkWorld& world) { survivors_ = &world; }
    // Removals made while on are put off until finishRemovals (or the next query).
    void setDeferring(bool deferring);
    void finishRemovals();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPointer, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    struct Pending {
        btDbvtProxy* proxy;
        int stage;
    };

    void dropPendingPairs();
    void removeOneByOne();
    bool fewerStayThanGo() const;
    void clearKeepingSurvivors();
    static void unlinkLeaf(btDbvt& set, btDbvtNode* leaf);
    void rebuildFromSurvivors();

    DeferringPairCache* pairs_;
    btDispatcher* dispatcher_;
    const BulkWorld* survivors_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace engine::physics_detail
