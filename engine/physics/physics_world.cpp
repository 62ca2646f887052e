#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bulk_broadphase.h"
#include "engine/physics/bullet_math.h"

namespace engine {

using physics_detail::ContactEvent;
using physics_detail::ContactKind;
using physics_detail::ContactPair;
using physics_detail::ContactSide;
using physics_detail::toBullet;
using physics_detail::toGlm;
namespace groups = physics_detail::groups;

namespace {

// Bullet's own aligned allocation keeps each block's start in the word before what it hands
// out: every free reads that word, often on a line of its own, and each block grows by it. When
// a scene goes, that is a fetch from memory for most tree nodes and proxies. The C library's
// aligned allocation needs no such word. Bullet has one allocator for the whole process; it is
// set before main, so no block is ever freed by the other one.
void* alignedAllocate(size_t size, int alignment) {
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : alignof(void*);
    // aligned_alloc asks for a whole number of alignments.
    return std::aligned_alloc(align, std::max<size_t>(1, (size + align - 1) / align) * align);
}

void alignedFree(void* block) {
    std::free(block);
}

[[maybe_unused]] const bool alignedAllocationSet = [] {
    btAlignedAllocSetCustomAligned(&alignedAllocate, &alignedFree);
    return true;
}();

// Contacts whose normal is within about 50 degrees of up hold a body up.
constexpr float groundNormalY = 0.64f;
constexpr float groundDistance = 0.02f;

const PhysicsProxy* proxyOf(const btCollisionObject* object) {
    return static_cast<const PhysicsProxy*>(object->getUserPointer());
}

// Beside the group and mask test: the parts of one body never meet each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const PhysicsProxy* first = proxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const PhysicsProxy* second = proxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
        return first == nullptr || second == nullptr || first->body == nullptr ||
               first->body != second->body;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const PhysicsProxy* owner = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return owner != nullptr && (hitTriggers || !owner->trigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Each call is a new nearest hit; compound shapes report their child's index here.
        childIndex =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool hitTriggers;
    int childIndex = -1;
};

// Calls `hook` on every enabled component of an active object.
template <class Hook>
void sendTo(GameObject* object, const Hook& hook) {
    if (object == nullptr || !object->activeInHierarchy()) {
        return;
    }
    // By index: a handler may add components to the object.
    for (size_t index = 0; index < object->components().size(); ++index) {
        Component& component = *object->components()[index];
        if (component.isActiveAndEnabled()) {
            hook(component);
        }
    }
}

GameObject* ownerObject(const ContactSide& side) {
    return side.body != nullptr ? &side.body->gameObject() : &side.collider->gameObject();
}

// Events of a pair go to these two objects of each side; a pair that no side hears is not kept.
bool hears(const ContactSide& side) {
    return side.collider->gameObject().hearsContacts() || ownerObject(side)->hearsContacts();
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    physics_detail::DeferringPairCache pairs;
    physics_detail::BulkBroadphase broadphase{pairs, dispatcher};
    btSequentialImpulseConstraintSolver solver;
    physics_detail::BulkWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld(App& app) : app_(&app), bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(toBullet(gravity_));
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Only moving objects need new bounds each step; static ones are updated when moved.
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->broadphase.setSurvivors(bullet_->world);
    app.addSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
    app_->removeSystem(*this);
    finishBulkRemoval();
    // Normally the scene is gone first; if not, let go of what is still registered, silently.
    // Static colliders are found through their Bullet objects: they are kept in no list.
    std::vector<Collider*> statics;
    for (int index = 0; index < bullet_->world.getNumCollisionObjects(); ++index) {
        const PhysicsProxy* proxy = proxyOf(bullet_->world.getCollisionObjectArray()[index]);
        if (proxy != nullptr && proxy->body == nullptr && proxy->collider != nullptr) {
            statics.push_back(proxy->collider);
        }
    }
    for (std::vector<Collider*>* list : {&attached_, &statics}) {
        for (Collider* collider : *list) {
            if (collider->object_ != nullptr &&
                collider->object_->getBroadphaseHandle() != nullptr) {
                bullet_->world.removeCollisionObject(collider->object_.get());
            }
            if (collider->mode_ == Collider::Mode::Static ||
                collider->mode_ == Collider::Mode::StaticTrigger) {
                collider->transform().removeListener(*collider);
            }
            collider->mode_ = Collider::Mode::Off;
            collider->world_ = nullptr;
        }
        list->clear();
    }
    for (Rigidbody* body : bodies_) {
        bullet_->world.removeRigidBody(body->body_.get());
        for (Collider* waiting : body->waiting_) {
            waiting->mode_ = Collider::Mode::Off;
            waiting->world_ = nullptr;
        }
        body->shapes_.clear();
        body->triggers_.clear();
        body->waiting_.clear();
        body->world_ = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return bullet_->world;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    // Bullet's own update skips sleeping bodies: wake them first.
    for (Rigidbody* body : bodies_) {
        body->wakeUp();
    }
    bullet_->world.setGravity(toBullet(gravity));
}

void PhysicsWorld::fixedStep(float deltaTime) {
    syncBeforeStep();
    FrameProbe* probe = app_->frameProbe();
    if (probe != nullptr) {
        probe->physicsStepBegin();
    }
    // Zero sub-steps: exactly one Bullet step of the App's fixed step, no interpolation.
    bullet_->world.stepSimulation(deltaTime, 0);
    if (probe != nullptr) {
        probe->physicsStepEnd();
    }
    ++stepCount_;
    syncAfterStep();
    collectContacts();
    if (contacts_.idle()) {
        // No pair now, none before: nothing to compare or report.
        return;
    }
    std::vector<ContactEvent> events;
    events.swap(events_);
    events.clear();
    contacts_.finishStep(events);
    dispatch(events);
    events.clear();
    events_.swap(events);
}

void PhysicsWorld::syncBeforeStep() {
    for (Rigidbody* body : bodies_) {
        body->syncToBullet();
    }
    outdated_.clear();
    for (Collider* collider : attached_) {
        // A body's part under the moved body is stale every step: its pose comes from the body,
        // so only its scale is read, without settling the rest of its placement.
        syncOrQueue(*collider, collider->transform().lossyScaleUnsettled());
    }
    draining_.swap(moved_);
    for (Collider* collider : draining_) {
        if (collider != nullptr) {
            collider->movedSlot_ = Collider::unlisted;
            syncOrQueue(*collider, collider->transform().lossyScale());
        }
    }
    draining_.clear();
    if (!outdated_.empty()) {
        refreshOutdatedColliders();
    }
}

void PhysicsWorld::syncOrQueue(Collider& collider, const glm::vec3& scale) {
    if (collider.outdated(scale)) {
        outdated_.push_back(&collider);
    } else if (collider.mode_ != Collider::Mode::BodyShape) {
        collider.syncPose(*this, scale);
    } else if (collider.bodyMaterial_) {
        // A body's shape moves with the body in Bullet: only its fields are looked at, and the
        // first one's material is the body's.
        collider.body_->applyMaterial(&collider);
    }
}

void PhysicsWorld::refreshOutdatedColliders() {
    std::vector<Ref<Collider>> outdated(outdated_.begin(), outdated_.end());
    outdated_.clear();
    for (const Ref<Collider>& ref : outdated) {
        Collider* collider = ref.get();
        if (collider == nullptr || !collider->simulated()) {
            continue;
        }
        if (collider->isTrigger != collider->builtTrigger_) {
            removeCollider(*collider);
            addCollider(*collider);
            continue;
        }
        std::unique_ptr<btCollisionShape> old = std::move(collider->shape_);
        collider->buildShape();
        if (collider->mode_ == Collider::Mode::BodyShape ||
            collider->mode_ == Collider::Mode::BodyTrigger) {
            collider->takeLocalPose(*collider->body_);
        }
        if (collider->mode_ == Collider::Mode::BodyShape) {
            collider->body_->rebuildShape();
        } else {
            collider->object_->setCollisionShape(collider->shape_.get());
            shapeReplaced(*collider->object_);
            collider->syncPose(*this, collider->transform().lossyScale());
        }
    }
}

void PhysicsWorld::listCollider(Collider& collider) {
    if (collider.body_ == nullptr) {
        return;  // static: looked at only when queued as moved
    }
    collider.listSlot_ = attached_.size();
    attached_.push_back(&collider);
}

void PhysicsWorld::unlistCollider(Collider& collider) {
    // Swap-remove: the order of this list never reaches Bullet or the events.
    if (collider.listSlot_ != Collider::unlisted) {
        Collider* last = attached_.back();
        attached_[collider.listSlot_] = last;
        last->listSlot_ = collider.listSlot_;
        attached_.pop_back();
        collider.listSlot_ = Collider::unlisted;
    }
    if (collider.movedSlot_ != Collider::unlisted) {
        moved_[collider.movedSlot_] = nullptr;
        collider.movedSlot_ = Collider::unlisted;
    }
}

void PhysicsWorld::queueMoved(Collider& collider) {
    const bool standing =
        collider.mode_ == Collider::Mode::Static || collider.mode_ == Collider::Mode::StaticTrigger;
    if (collider.movedSlot_ == Collider::unlisted && standing) {
        collider.movedSlot_ = moved_.size();
        moved_.push_back(&collider);
    }
}

void PhysicsWorld::syncAfterStep() {
    // One walk over the bodies: the contacts of this step set the ground flags again.
    for (Rigidbody* body : bodies_) {
        body->syncFromBullet();
        body->groundContact_ = false;
    }
}

void PhysicsWorld::collectContacts() {
    contacts_.clearCandidates();
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int index = 0; index < manifolds; ++index) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
        // Pairs whose bounds overlap without touching are many: leave them before their objects.
        if (manifold.getNumContacts() == 0) {
            continue;
        }
        const PhysicsProxy* a = proxyOf(manifold.getBody0());
        const PhysicsProxy* b = proxyOf(manifold.getBody1());
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const bool trigger = a->trigger || b->trigger;
        if (!trigger) {
            markGround(manifold, *a, *b);
        }
        // Most contacts are heard by no one: leave them before looking at their points.
        if (mayHear(*a) || mayHear(*b)) {
            addCandidate(manifold, *a, *b, trigger);
        }
    }
}

void PhysicsWorld::markGround(const btPersistentManifold& manifold, const PhysicsProxy& a,
                              const PhysicsProxy& b) {
    for (int point = 0; point < manifold.getNumContacts(); ++point) {
        const btManifoldPoint& contact = manifold.getContactPoint(point);
        if (contact.getDistance() < groundDistance) {
            const float up = contact.m_normalWorldOnB.y();
            if (a.body != nullptr && up > groundNormalY) {
                a.body->groundContact_ = true;
            }
            if (b.body != nullptr && -up > groundNormalY) {
                b.body->groundContact_ = true;
            }
        }
    }
}

// Whether any object that would get this side's events carries a listener: the side's collider
// is one of these colliders, so a false here means that the exact test fails too. Looked at once
// a step per side, as a ground touched by every car would be once per car otherwise.
bool PhysicsWorld::mayHear(const PhysicsProxy& proxy) const {
    if (proxy.hearingStep != stepCount_) {
        proxy.hearingStep = stepCount_;
        proxy.mayHear = sideMayHear(proxy);
    }
    return proxy.mayHear;
}

bool PhysicsWorld::sideMayHear(const PhysicsProxy& proxy) {
    if (proxy.collider == nullptr) {
        // A body's own shape: the body's object or one of its shapes' objects.
        const Rigidbody& body = *proxy.body;
        return body.gameObject().hearsContacts() ||
               std::any_of(body.shapes_.begin(), body.shapes_.end(), [](const Collider* shape) {
                   return shape->gameObject().hearsContacts();
               });
    }
    // A collider of its own (static, or a body's trigger).
    return (proxy.body != nullptr && proxy.body->gameObject().hearsContacts()) ||
           proxy.collider->gameObject().hearsContacts();
}

void PhysicsWorld::addCandidate(const btPersistentManifold& manifold, const PhysicsProxy& a,
                                const PhysicsProxy& b, bool trigger) {
    int deepest = 0;
    for (int point = 1; point < manifold.getNumContacts(); ++point) {
        if (manifold.getContactPoint(point).getDistance() <
            manifold.getContactPoint(deepest).getDistance()) {
            deepest = point;
        }
    }
    const btManifoldPoint& contact = manifold.getContactPoint(deepest);
    ContactPair pair;
    pair.trigger = trigger;
    auto side = [trigger](const PhysicsProxy& proxy, int childIndex, ContactSide& out) {
        out.body = proxy.body;
        out.collider = proxy.collider != nullptr ? proxy.collider : proxy.body->shapeAt(childIndex);
        if (out.collider == nullptr) {
            return false;
        }
        const bool byCollider = trigger || proxy.body == nullptr;
        out.party = byCollider ? out.collider->sequence() : proxy.body->sequence();
        out.velocity = proxy.body != nullptr ? proxy.body->stepVelocity_ : glm::vec3(0.0f);
        return true;
    };
    if (!side(a, contact.m_index0, pair.first) || !side(b, contact.m_index1, pair.second) ||
        !(hears(pair.first) || hears(pair.second))) {
        return;
    }
    pair.point = toGlm((contact.getPositionWorldOnA() + contact.getPositionWorldOnB()) * 0.5f);
    pair.distance = contact.getDistance();
    contacts_.addCandidate(pair);
}

void PhysicsWorld::dispatch(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        deliver(event);
    }
}

void PhysicsWorld::deliver(const ContactEvent& event) {
    ++delivering_;
    deliverNow(event);
    --delivering_;
    if (delivering_ == 0) {
        flushEnded();
    }
}

void PhysicsWorld::flushEnded() {
    while (!ended_.empty()) {
        std::vector<ContactEvent> batch;
        batch.swap(ended_);
        for (const ContactEvent& event : batch) {
            ++delivering_;
            deliverNow(event);
            --delivering_;
        }
    }
}

void PhysicsWorld::deliverNow(const ContactEvent& event) {
    const ContactPair& pair = event.pair;
    switch (event.kind) {
        case ContactKind::Exit:
            if (pair.firstAnnounced) {
                deliverSide(event.kind, pair, pair.first, pair.second);
            }
            if (pair.secondAnnounced) {
                deliverSide(event.kind, pair, pair.second, pair.first);
            }
            return;
        case ContactKind::Enter: {
            // Both sides hear the start, even if the first one's handler ends the pair; its
            // exit then follows once this event is done.
            ContactPair* live = contacts_.find(pair);
            if (live == nullptr) {
                return;
            }
            live->firstAnnounced = true;
            live->secondAnnounced = true;
            deliverSide(event.kind, pair, pair.first, pair.second);
            deliverSide(event.kind, pair, pair.second, pair.first);
            return;
        }
        case ContactKind::Stay:
            if (contacts_.find(pair) != nullptr) {
                deliverSide(event.kind, pair, pair.first, pair.second);
            }
            if (contacts_.find(pair) != nullptr) {
                deliverSide(event.kind, pair, pair.second, pair.first);
            }
            return;
    }
}

void PhysicsWorld::deliverSide(ContactKind kind, const ContactPair& pair, const ContactSide& self,
                               const ContactSide& other) {
    GameObject* bodyObject = self.body != nullptr ? &self.body->gameObject() : nullptr;
    GameObject* colliderObject = &self.collider->gameObject();
    if (colliderObject == bodyObject) {
        colliderObject = nullptr;
    }
    if (pair.trigger) {
        Collider& otherCollider = *other.collider;
        auto hook = [&](Component& component) {
            switch (kind) {
                case ContactKind::Enter:
                    component.onTriggerEnter(otherCollider);
                    break;
                case ContactKind::Stay:
                    component.onTriggerStay(otherCollider);
                    break;
                case ContactKind::Exit:
                    component.onTriggerExit(otherCollider);
                    break;
            }
        };
        sendTo(bodyObject, hook);
        sendTo(colliderObject, hook);
        return;
    }
    const Collision collision{other.collider, other.body, ownerObject(other), pair.point,
                              other.velocity - self.velocity};
    auto hook = [&](Component& component) {
        if (kind == ContactKind::Enter) {
            component.onCollisionEnter(collision);
        } else {
            component.onCollisionExit(collision);
        }
    };
    sendTo(bodyObject, hook);
    sendTo(colliderObject, hook);
}

void PhysicsWorld::endPairsOf(const void* party) {
    contacts_.endPairsOf(party, ended_);
    if (delivering_ == 0) {
        flushEnded();
    }
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) {
        return false;
    }
    syncBeforeStep();
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + direction / length * maxDistance);
    RayCallback callback(from, to, hitTriggers);
    bullet_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    const PhysicsProxy& owner = *proxyOf(callback.m_collisionObject);
    Collider* collider = owner.collider;
    if (collider == nullptr) {
        collider = owner.body->shapeAt(callback.childIndex);
    }
    if (collider == nullptr) {
        return false;
    }
    hit.collider = collider;
    hit.rigidbody = owner.body;
    hit.gameObject = owner.body != nullptr ? &owner.body->gameObject() : &collider->gameObject();
    hit.point = toGlm(callback.m_hitPointWorld);
    const glm::vec3 normal = toGlm(callback.m_hitNormalWorld);
    hit.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -direction / length;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

void PhysicsWorld::addBody(Rigidbody& body) {
    check(body.world_ == nullptr, "Rigidbody added to the physics world twice");
    body.world_ = this;
    body.worldSlot_ = bodies_.size();
    bodies_.push_back(&body);
    body.configure();
    body.teleport(body.transform().position(), body.transform().rotation(), true);
    bullet_->world.addRigidBody(body.body_.get(), body.filterGroup(), body.filterMask());
    body.applyActivation();
    adoptColliders(body);
}

void PhysicsWorld::adoptColliders(Rigidbody& body) {
    for (Collider* collider : body.gameObject().getComponentsInChildren<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->attachedRigidbody() != &body) {
            continue;
        }
        removeCollider(*collider);
        addCollider(*collider);
    }
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (body.world_ != this) {
        return;
    }
    std::vector<Collider*> attached = body.shapes_;
    attached.insert(attached.end(), body.triggers_.begin(), body.triggers_.end());
    for (Collider* collider : attached) {
        removeCollider(*collider);
        if (collider->isActiveAndEnabled()) {
            collider->mode_ = Collider::Mode::Waiting;
            collider->body_ = &body;
            collider->world_ = this;
            body.waiting_.push_back(collider);
        }
    }
    bullet_->world.removeRigidBody(body.body_.get());
    Rigidbody* last = bodies_.back();
    bodies_[body.worldSlot_] = last;
    last->worldSlot_ = body.worldSlot_;
    bodies_.pop_back();
    body.world_ = nullptr;
    endPairsOf(&body);
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.mode_ != Collider::Mode::Off) {
        return;
    }
    collider.world_ = this;
    Rigidbody* body = collider.attachedRigidbody();
    if (body != nullptr && !body->simulated()) {
        collider.mode_ = Collider::Mode::Waiting;
        collider.body_ = body;
        body->waiting_.push_back(&collider);
        return;
    }
    if (body != nullptr) {
        attachToBody(collider, *body);
    } else {
        addStandalone(collider);
    }
    listCollider(collider);
    // Fields are often set just after the component is added: look once more at the next step.
    if (body == nullptr) {
        queueMoved(collider);
    }
}

void PhysicsWorld::attachToBody(Collider& collider, Rigidbody& body) {
    collider.buildShape();
    collider.body_ = &body;
    collider.takeLocalPose(body);
    if (!collider.isTrigger) {
        collider.mode_ = Collider::Mode::BodyShape;
        body.shapes_.push_back(&collider);
        body.rebuildShape();
        return;
    }
    collider.mode_ = Collider::Mode::BodyTrigger;
    collider.proxy_ = {&body, &collider, true};
    collider.makeObject(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider.syncPose(*this, collider.transform().lossyScale());
    bullet_->world.addCollisionObject(collider.object_.get(), groups::bodyTrigger,
                                      groups::bodyTriggerMask);
    collider.object_->forceActivationState(DISABLE_DEACTIVATION);
    body.triggers_.push_back(&collider);
}

void PhysicsWorld::addStandalone(Collider& collider) {
    collider.buildShape();
    collider.body_ = nullptr;
    const bool trigger = collider.isTrigger;
    collider.mode_ = trigger ? Collider::Mode::StaticTrigger : Collider::Mode::Static;
    collider.proxy_ = {nullptr, &collider, trigger};
    collider.makeObject(btCollisionObject::CF_STATIC_OBJECT |
                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    collider.placedPosition_ = glm::vec3(NAN);
    collider.syncPose(*this, collider.transform().lossyScale());
    bullet_->world.addCollisionObject(collider.object_.get(),
                                      trigger ? groups::staticTrigger : groups::staticCollider,
                                      trigger ? groups::staticTriggerMask : groups::staticMask);
    // Triggers stay awake so that they notice bodies that sleep inside them; static solids
    // sleep like Bullet's own static bodies.
    collider.object_->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider.transform().addListener(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    Rigidbody* body = collider.body_;
    switch (collider.mode_) {
        case Collider::Mode::Off:
            return;
        case Collider::Mode::Waiting:
            std::erase(body->waiting_, &collider);
            collider.mode_ = Collider::Mode::Off;
            collider.body_ = nullptr;
            return;
        case Collider::Mode::BodyShape:
            std::erase(body->shapes_, &collider);
            body->rebuildShape();
            break;
        case Collider::Mode::BodyTrigger:
            std::erase(body->triggers_, &collider);
            removeFromBullet(collider);
            break;
        case Collider::Mode::Static:
        case Collider::Mode::StaticTrigger:
            removeFromBullet(collider);
            collider.transform().removeListener(collider);
            break;
    }
    unlistCollider(collider);
    collider.mode_ = Collider::Mode::Off;
    collider.body_ = nullptr;
    collider.object_.reset();
    collider.shape_.reset();
    endPairsOf(&collider);
}

void PhysicsWorld::removeFromBullet(Collider& collider) {
    if (teardowns_ == 0) {
        bullet_->world.removeCollisionObject(collider.object_.get());
        return;
    }
    // Out of the world's list now; out of the broadphase with the rest when the teardown ends.
    // The broadphase never looks at a removed object again, but a pair still may until the
    // pairs are dropped: only then may the object and its shape go.
    bullet_->broadphase.setDeferring(true);
    bullet_->world.removeCollisionObject(collider.object_.get());
    bullet_->broadphase.setDeferring(false);
    if (bullet_->pairs.getNumOverlappingPairs() > 0) {
        collider.object_->setUserPointer(nullptr);
        retiredObjects_.push_back(std::move(collider.object_));
        retiredShapes_.push_back(std::move(collider.shape_));
    }
}

void PhysicsWorld::teardownBegins() {
    ++teardowns_;
    bullet_->world.hold();
}

void PhysicsWorld::teardownEnds() {
    if (teardowns_ > 0 && --teardowns_ == 0) {
        finishBulkRemoval();
    }
}

void PhysicsWorld::finishBulkRemoval() {
    bullet_->world.settle();
    bullet_->broadphase.finishRemovals();
    retiredObjects_.clear();
    retiredShapes_.clear();
}

void PhysicsWorld::shapeReplaced(btCollisionObject& object) {
    if (object.getBroadphaseHandle() == nullptr) {
        return;
    }
    bullet_->world.getPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                       &bullet_->dispatcher);
    bullet_->world.updateSingleAabb(&object);
}

void PhysicsWorld::updateBounds(btCollisionObject& object) {
    if (object.getBroadphaseHandle() != nullptr) {
        bullet_->world.updateSingleAabb(&object);
    }
}

}  // namespace engine
