#pragma once

#include "engine/core/engine.h"

namespace game {

class gameControler;

// A computer-run horse: counts a lap at each touch of the "Finish" volume, then ignores the
// volume for 40 s (a horse brushing the line twice counts once). Once the level has ended a
// counted lap stays the last.
class activeHorseAI : public engine::Behaviour<activeHorseAI> {
public:
    static void describe(engine::TypeBuilder<activeHorseAI>& type);

    static constexpr float rearmDelay = 40.0f;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Task startVehicle();
    engine::Task againFinsh();

    int increaseHorseLap = 0;
    float waitTime = 0.0f;
    engine::Ref<gameControler> GameControler;
    bool once = false;
};

}  // namespace game
