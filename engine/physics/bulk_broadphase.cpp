#include "engine/physics/bulk_broadphase.h"

#include <utility>

namespace engine::physics_detail {
namespace {

// The stage of a proxy whose removal is pending; real stages run from 0 to STAGECOUNT.
constexpr int pendingStage = -1;

bool isPending(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->stage == pendingStage;
}

struct DropPendingPairs : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        return isPending(pair.m_pProxy0) || isPending(pair.m_pProxy1);
    }
};

}  // namespace

void DeferringPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!deferring) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
}

void DeferringPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                               btDispatcher* dispatcher) {
    if (!deferring) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
}

BulkBroadphase::BulkBroadphase(DeferringPairCache& pairs, btDispatcher& dispatcher)
    : btDbvtBroadphase(&pairs), pairs_(&pairs), dispatcher_(&dispatcher) {}

BulkBroadphase::~BulkBroadphase() {
    finishRemovals();
}

void BulkBroadphase::setDeferring(bool deferring) {
    pairs_->deferring = deferring;
}

void BulkBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!pairs_->deferring) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    auto* dbvtProxy = static_cast<btDbvtProxy*>(proxy);
    pending_.push_back({dbvtProxy, dbvtProxy->stage});
    dbvtProxy->stage = pendingStage;
}

void BulkBroadphase::finishRemovals() {
    if (pending_.empty()) {
        return;
    }
    const bool deferring = pairs_->deferring;
    pairs_->deferring = false;
    dropPendingPairs();
    // With their pairs gone, each leaves its tree as Bullet removes one; in the order they went
    // (mostly the order they were made in), which walks memory far better than rebuilding the
    // trees from the survivors did.
    removeOneByOne();
    pending_.clear();
    m_needcleanup = true;
    pairs_->deferring = deferring;
}

void BulkBroadphase::dropPendingPairs() {
    if (pairs_->getNumOverlappingPairs() == 0) {
        return;
    }
    DropPendingPairs drop;
    pairs_->processAllOverlappingPairs(&drop, dispatcher_);
}

void BulkBroadphase::removeOneByOne() {
    for (const Pending& pending : pending_) {
        pending.proxy->stage = pending.stage;
        btDbvtBroadphase::destroyProxy(pending.proxy, dispatcher_);
    }
}

btBroadphaseProxy* BulkBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPointer, int group,
                                               int mask, btDispatcher* dispatcher) {
    finishRemovals();
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPointer, group, mask,
                                         dispatcher);
}

void BulkBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    finishRemovals();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void BulkBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    finishRemovals();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void BulkBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    finishRemovals();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void BulkBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    finishRemovals();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void BulkBroadphase::resetPool(btDispatcher* dispatcher) {
    finishRemovals();
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine::physics_detail
