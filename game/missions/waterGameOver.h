#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// Water that costs the player one of three chances. The first and second falls switch off a
// chance icon and put the player's car back at the respawn point (re-armed 3 s later); the
// third loses the level 1 s later. The chances used live in GameManager.gameChances, so falls
// into different volumes of one level add up.
class waterGameOver : public engine::Behaviour<waterGameOver> {
public:
    static void describe(engine::TypeBuilder<waterGameOver>& type);

    static constexpr int chances = 3;
    // Checkpoints stand this far above the road they mark.
    static constexpr float checkpointHeight = 8.0f;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Task fall();
    void GameOver();
    void makeOnceFalse();

    engine::Ref<gameControler> GameControler;
    bool once = false;

private:
    void respawnPlayer(gameControler& level);
    void backToPlayerCamera(gameControler& level);

    MissionFaults log_;
};

}  // namespace game
