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

void BulkWorld::hold() {
    if (holding_) {
        return;
    }
    holding_ = true;
    heldSize_ = m_collisionObjects.size();
    knownSize_ = heldSize_;
}

void BulkWorld::removeCollisionObject(btCollisionObject* object) {
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        removeRigidBody(body);
    } else if (holding_) {
        leave(*object);
    } else {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
}

void BulkWorld::removeRigidBody(btRigidBody* body) {
    if (!holding_) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    m_nonStaticRigidBodies.remove(body);
    leave(*body);
}

void BulkWorld::leave(btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
        getBroadphase()->destroyProxy(proxy, m_dispatcher1);
        object.setBroadphaseHandle(nullptr);
    }
    const int slot = object.getWorldArrayIndex();
    object.setWorldArrayIndex(-1);
    if (slot < 0 || slot >= m_collisionObjects.size() || m_collisionObjects[slot] != &object) {
        return;  // not in the list
    }
    noteAdditions();
    m_collisionObjects[slot] = nullptr;
    ++holes_;
    log_.push_back(slot);
}

void BulkWorld::noteAdditions() {
    // Objects are only ever appended while holding: new slots past the known ones were added
    // since the last removal, in slot order.
    for (; knownSize_ < m_collisionObjects.size(); ++knownSize_) {
        log_.push_back(~knownSize_);
    }
}

void BulkWorld::settle() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    noteAdditions();
    if (holes_ == m_collisionObjects.size()) {
        m_collisionObjects.resize(0);  // nothing stays: no order to keep
    } else if (holes_ > 0) {
        replayRemovals();
    }
    holes_ = 0;
    log_.clear();
}

void BulkWorld::replayRemovals() {
    // Bullet's swap-and-pop on slot numbers alone: `order` is the list as Bullet would hold it,
    // `position` where each slot's object sits in it.
    std::vector<int> order(static_cast<size_t>(heldSize_));
    std::vector<int> position(static_cast<size_t>(m_collisionObjects.size()));
    for (int slot = 0; slot < heldSize_; ++slot) {
        order[static_cast<size_t>(slot)] = slot;
        position[static_cast<size_t>(slot)] = slot;
    }
    for (const int entry : log_) {
        if (entry < 0) {
            position[static_cast<size_t>(~entry)] = static_cast<int>(order.size());
            order.push_back(~entry);
            continue;
        }
        const int last = order.back();
        order[static_cast<size_t>(position[static_cast<size_t>(entry)])] = last;
        position[static_cast<size_t>(last)] = position[static_cast<size_t>(entry)];
        order.pop_back();
    }
    btAlignedObjectArray<btCollisionObject*> kept;
    kept.reserve(static_cast<int>(order.size()));
    for (const int slot : order) {
        btCollisionObject* object = m_collisionObjects[slot];
        object->setWorldArrayIndex(kept.size());
        kept.push_back(object);
    }
    m_collisionObjects.copyFromArray(kept);
}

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
    // No pair holds a pending proxy any more: Bullet's per-proxy scan of the cache is skipped.
    pairs_->deferring = true;
    if (fewerStayThanGo()) {
        clearKeepingSurvivors();
    } else {
        removeOneByOne();
    }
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

bool BulkBroadphase::fewerStayThanGo() const {
    return survivors_ != nullptr &&
           static_cast<size_t>(survivors_->liveObjects()) <= pending_.size();
}

void BulkBroadphase::clearKeepingSurvivors() {
    // Each leaf leaves its tree without refitting the volumes above it, so a removal touches
    // only its leaf, parent, sibling and grandparent; in the order they went, which is mostly the
    // order they were made in, so neighbours in the trees are neighbours in memory. The stale
    // volumes are dropped with the few survivors' nodes afterwards.
    constexpr size_t ahead = 8;
    for (size_t index = 0; index < pending_.size(); ++index) {
        if (index + ahead < pending_.size()) {
            __builtin_prefetch(pending_[index + ahead].proxy);
        }
        if (index + ahead / 2 < pending_.size()) {
            __builtin_prefetch(pending_[index + ahead / 2].proxy->leaf);
        }
        const Pending& pending = pending_[index];
        btDbvt& set = m_sets[pending.stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET];
        unlinkLeaf(set, pending.proxy->leaf);
        pending.proxy->~btDbvtProxy();
        btAlignedFree(pending.proxy);
    }
    rebuildFromSurvivors();
}

void BulkBroadphase::unlinkLeaf(btDbvt& set, btDbvtNode* leaf) {
    --set.m_leaves;
    btDbvtNode* parent = leaf->parent;
    if (parent == nullptr) {
        set.m_root = nullptr;
        btAlignedFree(leaf);
        return;
    }
    btDbvtNode* sibling = parent->childs[parent->childs[0] == leaf ? 1 : 0];
    btDbvtNode* grandparent = parent->parent;
    sibling->parent = grandparent;
    if (grandparent == nullptr) {
        set.m_root = sibling;
    } else {
        grandparent->childs[grandparent->childs[0] == parent ? 0 : 1] = sibling;
    }
    btAlignedFree(parent);
    btAlignedFree(leaf);
}

void BulkBroadphase::rebuildFromSurvivors() {
    // Only the survivors' nodes are left: emptied and filled again, the trees get exact volumes.
    // Bullet's clear leaves the leaf count as it was.
    for (btDbvt& set : m_sets) {
        set.clear();
        set.m_leaves = 0;
    }
    for (btDbvtProxy*& root : m_stageRoots) {
        root = nullptr;
    }
    const btCollisionObjectArray& objects = survivors_->getCollisionObjectArray();
    for (int index = 0; index < objects.size(); ++index) {
        if (objects[index] == nullptr) {
            continue;  // an emptied slot of a world that holds its removals
        }
        auto* proxy = static_cast<btDbvtProxy*>(objects[index]->getBroadphaseHandle());
        if (proxy == nullptr) {
            continue;
        }
        // Back into the set and stage list it was in, as Bullet's createProxy and collide do.
        btDbvt& set = m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET];
        proxy->leaf = set.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        proxy->links[0] = nullptr;
        proxy->links[1] = m_stageRoots[proxy->stage];
        if (proxy->links[1] != nullptr) {
            proxy->links[1]->links[0] = proxy;
        }
        m_stageRoots[proxy->stage] = proxy;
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
