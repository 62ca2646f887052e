#pragma once

#include "engine/core/engine.h"

namespace game {

class gameControler;
class myBallScript;

// Drives the rolling player once per physics step. The player gets no throttle, steering or
// move input in this game, so only its pending jump acts.
class ballControlScript : public engine::Behaviour<ballControlScript> {
public:
    static void describe(engine::TypeBuilder<ballControlScript>& type);

    void awake() override;
    void fixedUpdate() override;

    engine::Ref<myBallScript> ball;
    engine::Ref<gameControler> GameControler;
};

}  // namespace game
