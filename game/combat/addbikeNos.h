#pragma once

#include "engine/core/engine.h"

namespace game {

// The boost pickup of the bike tracks: the player's car collects it with the "CollectSound" and it
// is gone. It gives no boost: nosvalue is design-time data that nothing reads.
class addbikeNos : public engine::Behaviour<addbikeNos> {
public:
    static void describe(engine::TypeBuilder<addbikeNos>& type);

    void onTriggerEnter(engine::Collider& other) override;

    float nosvalue = 0.0f;
};

}  // namespace game
