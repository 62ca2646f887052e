#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

// On the first level, once per run of the game and only while GameManager.showtag is raised:
// the eight objects "tag1".."tag8" grow to full size (0.5 s to 1.5 s), and each grown one calls
// hidetags, which shrinks all eight again after 4 s more.
class tagScrript : public engine::Behaviour<tagScrript> {
public:
    static void describe(engine::TypeBuilder<tagScrript>& type);

    static constexpr int tagCount = 8;

    void update() override;
    void hidetags();

private:
    void scaleTags(float size, float delay, bool callBack);

    MissionFaults once_;
};

}  // namespace game
