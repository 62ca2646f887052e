#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

enum class finishType { finishLine = 0, reseter = 1, midline = 2, postFinish = 3 };

// A typed line volume of the race. The player crossing a finish line writes "Finsih Point";
// the other kinds do nothing. A car crossing with several colliders crosses once.
class G8_FinishLine : public engine::Behaviour<G8_FinishLine> {
public:
    static void describe(engine::TypeBuilder<G8_FinishLine>& type);

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Ref<gameControler> mainScript;
    finishType colType = finishType::finishLine;

private:
    BodiesInside inside_;
};

}  // namespace game
