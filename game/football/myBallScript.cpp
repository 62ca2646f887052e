/*
 * Turns a jump command into a single upward impulse on the player's body. setJump() stores the
 * request in jump1 and raises startJump to block further commands; Move() spends the request on
 * the first grounded step, and setFalseJump() lifts the block. The two flags are independent, so a
 * request can outlast its block while the player is airborne.
 */
#include "game/football/myBallScript.h"

#include "engine/physics/physics_world.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"

namespace game {

void myBallScript::describe(engine::TypeBuilder<myBallScript>& type) {
    type.name("myBallScript")
        .field("m_MaxAngularVelocity", &myBallScript::m_MaxAngularVelocity)
        .field("m_JumpPower", &myBallScript::m_JumpPower)
        .field("playerYValue", &myBallScript::playerYValue)
        .field("jump1", &myBallScript::jump1)
        .field("startJump", &myBallScript::startJump)
        .field("GameControler", &myBallScript::GameControler)
        .method("setJump", &myBallScript::setJump)
        .method("setFalseJump", &myBallScript::setFalseJump);
}

engine::Rigidbody& myBallScript::body() const {
    auto* rig = getComponent<engine::Rigidbody>();
    if (rig == nullptr) {
        throw engine::Error("myBallScript on \"" + gameObject().path() +
                            "\": the player has no Rigidbody");
    }
    return *rig;
}

gameControler& myBallScript::level() const {
    if (!GameControler) {
        throw engine::Error("myBallScript on \"" + gameObject().path() + "\": no level controller");
    }
    return *GameControler;
}

void myBallScript::start() {
    jump1 = false;
    startJump = false;
    GameControler = gameControler::Instance();
    // Called only for its check: a missing controller fails here instead of at the first jump.
    level();
    playerYValue = transform().eulerAngles().y;
    body().maxAngularVelocity = m_MaxAngularVelocity;
}

void myBallScript::setJump() {
    // A command during the block is dropped, not queued: after one accepted at 0 s, another at 0.5
    // s is lost.
    if (startJump) {
        return;
    }
    gameControler& controller = level();
    engine::GameObject& player = required(controller.gamePlayer, "gameControler.gamePlayer");
    if (auto* rig = player.getComponent<engine::Rigidbody>()) {
        // A kinematic body does not respond to forces, so the jump impulse would have no effect on
        // it.
        rig->setKinematic(false);
    }
    if (engine::GameObject* hint = controller.swipeUpTutorial.get()) {
        hint->setActive(false);
    }
    jump1 = true;
    startJump = true;
    invoke("setFalseJump", jumpBlockTime);
}

void myBallScript::setFalseJump() {
    startJump = false;
}

void myBallScript::Move(const glm::vec3& /*moveDirection*/, bool jump, float /*h*/, float /*v*/) {
    // In the air jump1 stays set for a later step, while the jump argument is not remembered. That
    // argument also bypasses the startJump block.
    if (!(jump1 || jump) || !isGrounded()) {
        return;
    }
    // Without this, every further grounded step would add another impulse.
    jump1 = false;
    body().addForce(glm::vec3(0.0f, m_JumpPower, 0.0f), engine::ForceMode::Impulse);
}

// The probe starts at the body's position, not its underside: ground 0.9 below counts, 1.2 below
// does not.
bool myBallScript::isGrounded() const {
    engine::RaycastHit hit;
    auto& world = app().service<engine::PhysicsWorld>();
    return world.raycast(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), k_GroundRayLength,
                         hit);
}

}  // namespace game
