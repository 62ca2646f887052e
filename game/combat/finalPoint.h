#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace game {

class gameControler;

// The finish of a route: the player's car driving in wins the level, once. The controls hide,
// the confetti shows, and 4 s of game time later the win sequence runs (levelComp). A level
// already decided (lost, out of time or won) is left as it is.
class finalPoint : public engine::Behaviour<finalPoint> {
public:
    static void describe(engine::TypeBuilder<finalPoint>& type);

    static constexpr float winDelay = 4.0f;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void levelComp();

    bool once = false;
    engine::Ref<gameControler> GameControler;
    std::vector<engine::Ref<engine::GameObject>> confetiEffect;

private:
    gameControler& controller() const;
};

}  // namespace game
