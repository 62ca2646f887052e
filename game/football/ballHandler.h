#pragma once

#include "engine/core/engine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The football: a fast car hit starts an assisted shot that pulls the ball toward a goal for a
// few seconds (AI cars toward the player's goal, the player's car toward the AI's goal); a slower
// hit kicks it. The aim points are the first children of the two goals.
class ballHandler : public engine::Behaviour<ballHandler> {
public:
    static void describe(engine::TypeBuilder<ballHandler>& type);

    // The ball of the open football level (set at its first frame), or null.
    static ballHandler* Instance();

    // A hit by a car faster than this (km/h) starts a shot instead of a kick.
    static constexpr float shotSpeed = 25.0f;
    // A player shot needs the car to face the attack direction within less than this (degrees).
    static constexpr int shotAngleLimit = 90;

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Ends both shots and stops the ball.
    void resetPowers();

    // A ball this far below its kick-off spot has left the pitch: it is put back on the spot.
    static constexpr float outOfPlayDepth = 10.0f;

    engine::Ref<engine::GameObject> playerpoolChildObject;
    engine::Ref<engine::GameObject> enemyPoolChildObject;
    engine::Ref<engine::Rigidbody> ballRig;
    float multiplicationFactor = 70.0f;
    bool followDirection = false;
    bool followPlayerDirection = false;
    float timer = 0.0f;
    float maxTime = 3.0f;
    float playerTimer = 0.0f;
    float playermaxTime = 2.0f;

private:
    engine::GameObject& aimPointOf(const char* goalTag) const;
    void putBackIfOut();
    void hitByEnemy(float speed);
    void hitByPlayer(const engine::GameObject& car, float speed);
    bool facesAttackDirection(const engine::GameObject& car) const;
    void kick(float speed);
    void pullToward(const engine::Ref<engine::GameObject>& aim, float scale);
    engine::Rigidbody& body() const;

    engine::Ref<engine::GameObject> kickOff_;
};

}  // namespace game
