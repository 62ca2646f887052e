#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// The escape line: a runaway (tagged "run" or "companion") crossing it switches on the line's
// first child (the alarm), hides the controls and loses the level 6 s later.
class prisonEscapeChecker : public engine::Behaviour<prisonEscapeChecker> {
public:
    static void describe(engine::TypeBuilder<prisonEscapeChecker>& type);

    static constexpr float lossDelay = 6.0f;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void gameOver();

    engine::Ref<gameControler> GameControler;
};

}  // namespace game
