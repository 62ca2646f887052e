#pragma once

#include <btBulletCollisionCommon.h>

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
    void setSurvivors(const btCollisionObjectArray& objects) { survivors_ = &objects; }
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
    const btCollisionObjectArray* survivors_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace engine::physics_detail
