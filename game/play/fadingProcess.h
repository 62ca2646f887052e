#pragma once

#include "engine/core/engine.h"

namespace game {

// Darkens the screen with a black overlay (the image on its object), holds it black for 1 s,
// clears it again and switches itself off. Each step is its own short timed sequence.
class fadingProcess : public engine::Behaviour<fadingProcess> {
public:
    static void describe(engine::TypeBuilder<fadingProcess>& type);

    void onEnable() override;
    void onDisable() override;

    float tranparancy = 0.0f;
    float tranparancy1 = 1.0f;
    bool oneF = false;

private:
    engine::Task darken();
    engine::Task holdBlack();
    engine::Task clear();
    void setAlpha(float alpha);
    float alpha() const;
    void reset();
};

}  // namespace game
