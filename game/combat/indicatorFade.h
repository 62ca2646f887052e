#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

// The timing of a short-lived screen indicator (the damage flash): the Image on its object fades
// out over `duration` seconds of game time, then `method` is sent to the object's components
// (destDamageImage's "destImage" removes it).
class indicatorFade : public engine::Behaviour<indicatorFade> {
public:
    static void describe(engine::TypeBuilder<indicatorFade>& type);

    void start() override;
    void update() override;

    float duration = 0.6f;
    std::string method = "destImage";

private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};

}  // namespace game
