#include "game/football/ballControlScript.h"

#include "game/football/myBallScript.h"
#include "game/play/gameControler.h"

namespace game {

void ballControlScript::describe(engine::TypeBuilder<ballControlScript>& type) {
    type.name("ballControlScript")
        .field("ball", &ballControlScript::ball)
        .field("GameControler", &ballControlScript::GameControler);
}

void ballControlScript::awake() {
    ball = getComponent<myBallScript>();
    // The controller may wake after this object, so it is looked up rather than read from its
    // Instance slot.
    GameControler = scene().findObjectOfType<gameControler>(true);
}

void ballControlScript::fixedUpdate() {
    if (myBallScript* player = ball.get()) {
        player->Move(glm::vec3(0.0f), false, 0.0f, 0.0f);
    }
}

}  // namespace game
