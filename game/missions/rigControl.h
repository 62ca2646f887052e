#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/engine.h"

namespace game {

class gameControler;

// The four limb targets of a character rig, each optional.
struct IKPointsClass {
    static void describe(engine::TypeBuilder<IKPointsClass>& type);

    engine::Ref<engine::GameObject> rightHand;
    engine::Ref<engine::GameObject> leftHand;
    engine::Ref<engine::GameObject> rightFoot;
    engine::Ref<engine::GameObject> leftFoot;
};

// A character rig: with ikActive, hands and feet reach for their targets on every limb pass of
// the animator (it sits on the animator's object); DisableRagdoll makes the rig loose or frozen.
class rigControl : public engine::Behaviour<rigControl>, public engine::AnimatorIKReceiver {
public:
    static void describe(engine::TypeBuilder<rigControl>& type);

    void awake() override;
    void onAnimatorIK(engine::Animator& animator, int layer) override;
    void DisableRagdoll(bool active);

    engine::Ref<engine::Animator> animator;
    bool ikActive = false;
    IKPointsClass IKPoints;
    engine::Ref<engine::GameObject> player;
    engine::Ref<gameControler> GameControler;
};

}  // namespace game
