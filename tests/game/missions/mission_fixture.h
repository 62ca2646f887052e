#pragma once

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/GameManager.h"
#include "tests/support/gameplay_fixture.h"

namespace mission_test {

// The gameplay fixture with helpers to make the objects mission behaviours meet.
class MissionTest : public testing_support::GameplayTest {
protected:
    // The gameplay fixture's level played as a mission level is: in no car mode, with a match
    // clock that never runs out.
    game::gameControler& startMission() {
        game::gameControler& level = startGameplay();
        game::GameManager::Instance().carrierMode = false;
        level.Timer = 1e6f;
        return level;
    }

    // A static box, optionally a trigger, at `position`.
    engine::GameObject& volume(const std::string& name, glm::vec3 position = {0, 0, 0},
                               engine::GameObject* parent = nullptr, bool trigger = true) {
        engine::GameObject& object = make(name, parent);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().isTrigger = trigger;
        return object;
    }

    // The player's car's solid collider, as a trigger volume sees it coming in.
    engine::Collider& playerCollider() { return *playerCar().getComponent<engine::Collider>(); }

    // A collider of a plain object tagged `tag`.
    engine::Collider& colliderTagged(const std::string& tag) {
        engine::GameObject& object = volume("visitor-" + tag, {50, 0, 50}, nullptr, false);
        object.setTag(tag);
        return *object.getComponent<engine::Collider>();
    }

    // Runs whole frames until `seconds` of game time have passed, at any time scale.
    void gameSeconds(float seconds) {
        const double until = app.time().time + seconds;
        while (app.time().time + 1e-6 < until && app.time().timeScale > 0.0f) {
            frames(1);
        }
    }
};

}  // namespace mission_test
