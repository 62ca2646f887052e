#pragma once

#include "engine/core/engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// On a trigger volume carried by the player's board: a hard knock (faster than 6, not on the
// ground) or any touch of water or a running car plays "ouch", once until resetCharacter.
class playerDetect : public engine::Behaviour<playerDetect> {
public:
    static void describe(engine::TypeBuilder<playerDetect>& type);

    static constexpr float hardKnockSpeed = 6.0f;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Back at the last collected point, one unit up, upright with the same heading.
    void resetCharacter();
    void gameOver();

    engine::Ref<gameControler> GameControler;
    engine::Ref<engine::Rigidbody> hoverBoardRig;
    bool once = false;

private:
    bool reacts(const std::string& tag) const;

    MissionFaults faults_;
};

}  // namespace game
