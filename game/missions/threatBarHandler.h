#pragma once

#include "engine/core/engine.h"

namespace game {

// The threat carried by an enemy character. It climbs by 0.001 a frame to a ceiling drawn at
// creation: 0.7 to 0.9 for the fixed kinds (tags "killer", "run", "bomber"), else 0 to
// GameManager.threatBarLimit. Ordinary enemies also run a 10 s decision cycle that now and then
// turns the meter to falling (a draw of 5 after 5 s) and back to climbing (a draw of 6 at the
// end).
class threatBarHandler : public engine::Behaviour<threatBarHandler> {
public:
    static void describe(engine::TypeBuilder<threatBarHandler>& type);

    static constexpr float step = 0.001f;

    void awake() override;
    void update() override;

    float setEnemyThreat();
    engine::Task changeCheckBool();
    // The threat has climbed to its ceiling.
    bool full() const { return threat >= setValue; }

    float threat = 0.0f;
    float setValue = 0.0f;
    bool check = false;

private:
    bool fixedKind() const;
};

}  // namespace game
