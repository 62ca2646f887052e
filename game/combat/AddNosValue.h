#pragma once

#include "engine/core/engine.h"

namespace game {

// A boost pickup placed on the track: the player's car collects it with the "CollectSound" and it
// is gone. It gives no boost: nosvalue is design-time data that nothing reads.
class AddNosValue : public engine::Behaviour<AddNosValue> {
public:
    static void describe(engine::TypeBuilder<AddNosValue>& type);

    void onTriggerEnter(engine::Collider& other) override;

    float nosvalue = 0.0f;
};

}  // namespace game
