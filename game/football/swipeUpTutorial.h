#pragma once

#include "engine/core/engine.h"

namespace game {

class gameControler;

// A hint volume on the course: while the stored key "SwipeUp" holds 1, the player reaching it is
// frozen where it is and the swipe-up hint panel is shown until the next jump command.
class swipeUpTutorial : public engine::Behaviour<swipeUpTutorial> {
public:
    static void describe(engine::TypeBuilder<swipeUpTutorial>& type);

    static constexpr const char* storedKey = "SwipeUp";

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Ref<gameControler> GameControler;
};

}  // namespace game
