#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace engine {
class Collider;
}

namespace game {

class gameControler;

// One point of a collect-and-finish course. The points are the children of one parent, in the
// order they are collected, with only the first active. The player passing a point counts it
// (GameManager.checkPointCounter), shows the points still to collect, records the point as the
// respawn position and brings up the next point; the last one shows the level's finish object,
// which rides along with the player, and wins the level 9 s later.
class countPoints : public engine::Behaviour<countPoints> {
public:
    static void describe(engine::TypeBuilder<countPoints>& type);

    static constexpr float winDelay = 9.0f;

    void onEnable() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void levelComp();
    // The once-per-installation announcements of levels 4 and 8.
    void playNewHeliAnim();

    bool once = false;
    engine::Ref<gameControler> GameControler;

private:
    int pointCount() const;
    void showPointsLeft(gameControler& level);
    void finishCourse(gameControler& level);
    void takePoint(int index);
    void announce(int level, const char* key, int slot);

    MissionFaults log_;
};

}  // namespace game
