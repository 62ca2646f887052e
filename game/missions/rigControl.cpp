/*
 * Drives a character's hands and feet towards target objects and switches its physics parts
 * between loose and frozen. awake finds the animator, and onAnimatorIK feeds it weights and goals
 * on each limb pass. DisableRagdoll works separately, on the bodies and colliders under the same
 * root.
 */
#include "game/missions/rigControl.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/gameControler.h"

namespace game {

void IKPointsClass::describe(engine::TypeBuilder<IKPointsClass>& type) {
    type.name("IKPointsClass")
        .field("rightHand", &IKPointsClass::rightHand)
        .field("leftHand", &IKPointsClass::leftHand)
        .field("rightFoot", &IKPointsClass::rightFoot)
        .field("leftFoot", &IKPointsClass::leftFoot);
}

void rigControl::describe(engine::TypeBuilder<rigControl>& type) {
    type.name("rigControl")
        .field("animator", &rigControl::animator)
        .field("ikActive", &rigControl::ikActive)
        .field("IKPoints", &rigControl::IKPoints)
        .field("player", &rigControl::player)
        .field("GameControler", &rigControl::GameControler)
        .method("DisableRagdoll", &rigControl::DisableRagdoll);
}

void rigControl::awake() {
    // The rig is the player object if one is set, otherwise this object. DisableRagdoll picks its
    // root by the same rule, so the two must change together.
    engine::GameObject& root = player ? *player : gameObject();
    animator = root.getComponent<engine::Animator>();
    GameControler = gameControler::Instance();
}

void rigControl::onAnimatorIK(engine::Animator& /*pass*/, int /*layer*/) {
    engine::Animator* controller = animator.get();
    if (controller == nullptr || !controller->isActiveAndEnabled()) {
        return;
    }
    using engine::AvatarIKGoal;
    if (!ikActive) {
        controller->setIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
        controller->setIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
        return;
    }
    // Holds pointers to the target references, not copies; they are used only within this call,
    // while IKPoints stays in place.
    const std::pair<AvatarIKGoal, const engine::Ref<engine::GameObject>*> limbs[] = {
        {AvatarIKGoal::LeftHand, &IKPoints.leftHand},
        {AvatarIKGoal::RightHand, &IKPoints.rightHand},
        {AvatarIKGoal::RightFoot, &IKPoints.rightFoot},
        {AvatarIKGoal::LeftFoot, &IKPoints.leftFoot}};
    for (const auto& [goal, target] : limbs) {
        controller->setIKPositionWeight(goal, 1.0f);
        controller->setIKRotationWeight(goal, 1.0f);
    }
    // Goals are written in world space. A limb with no target is passed over and gets no goal
    // here.
    for (const auto& [goal, target] : limbs) {
        if (const engine::GameObject* point = target->get()) {
            controller->setIKPosition(goal, point->transform().position());
            controller->setIKRotation(goal, point->transform().rotation());
        }
    }
}

// The argument reads the opposite way to the name: true lets the rig go loose, with bodies moved
// by physics and colliders on; false makes the bodies kinematic and turns the colliders off.
void rigControl::DisableRagdoll(bool active) {
    engine::GameObject& root = player ? *player : gameObject();
    for (engine::Rigidbody* body : root.getComponentsInChildren<engine::Rigidbody>(true)) {
        body->setKinematic(!active);
    }
    for (engine::Collider* collider : root.getComponentsInChildren<engine::Collider>(true)) {
        collider->setEnabled(active);
    }
}

}  // namespace game
