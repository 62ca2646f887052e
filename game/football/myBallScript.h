#pragma once

#include "engine/core/engine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class gameControler;

// The rolling player object of the non-car missions: jumps on command when it stands on
// something, at most one accepted command per 1.2 s. A jump commanded in the air waits for the
// ground.
class myBallScript : public engine::Behaviour<myBallScript> {
public:
    static void describe(engine::TypeBuilder<myBallScript>& type);

    // Length of the downward ground probe from the body's position.
    static constexpr float k_GroundRayLength = 1.0f;
    // How long an accepted jump command blocks the next one.
    static constexpr float jumpBlockTime = 1.2f;

    void start() override;

    // The jump command: releases the player if the swipe-up hint froze it, then asks for a jump.
    void setJump();
    void setFalseJump();
    // One physics step of movement. Steering is not driven here (the inputs arrive as zero);
    // a pending jump, or `jump`, fires on a grounded step.
    void Move(const glm::vec3& moveDirection, bool jump, float h, float v);
    // Something lies within k_GroundRayLength straight below the body's position.
    bool isGrounded() const;

    float m_MaxAngularVelocity = 25.0f;
    float m_JumpPower = 2.0f;
    float playerYValue = 0.0f;
    bool jump1 = false;
    bool startJump = false;
    engine::Ref<gameControler> GameControler;

private:
    engine::Rigidbody& body() const;
    gameControler& level() const;
};

}  // namespace game
