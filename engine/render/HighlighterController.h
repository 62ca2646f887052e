#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/engine.h"

namespace engine {

// The outline of one object: a constant outline, a flashing outline, or both (flashing shows
// over the constant one). Switching on takes effect at once; switching off (`constantOff`,
// `flashingOff`, `off`) takes effect at the end of the frame, unless the same outline is
// switched on again before then.
class HighlighterController : public Behaviour<HighlighterController> {
public:
    static void describe(TypeBuilder<HighlighterController>& type) {
        type.name("Highlighter")
            .method("constantOff", &HighlighterController::constantOff)
            .method("flashingOff", &HighlighterController::flashingOff)
            .method("off", &HighlighterController::off);
    }

    void onEnable() override;
    void onDisable() override;

    void constantOn(Color color);
    void constantOff();
    // Flashes between `start` and `end`, `frequency` times a second, after `delay` seconds.
    void flashingOn(Color start, Color end, float frequency, float delay = 0.0f);
    void flashingOff();
    void off();

    bool constant() const { return constant_; }
    bool flashing() const { return flashing_; }
    bool outlined() const { return constant_ || flashing_; }
    Color constantColor() const { return constantColor_; }
    Color flashingStart() const { return flashingStart_; }
    Color flashingEnd() const { return flashingEnd_; }
    float flashingFrequency() const { return flashingFrequency_; }
    float flashingDelay() const { return flashingDelay_; }
    // The colour drawn now (game clock), or none when no outline shows.
    std::optional<Color> currentColor() const;

private:
    enum Part : unsigned { ConstantPart = 1u, FlashingPart = 2u };

    void switchOffAtFrameEnd(unsigned parts);
    Color flashingColorNow() const;

    bool constant_ = false;
    bool flashing_ = false;
    Color constantColor_;
    Color flashingStart_;
    Color flashingEnd_;
    float flashingFrequency_ = 0.0f;
    float flashingDelay_ = 0.0f;
    double flashingSince_ = 0.0;
    // Bumped by every switch-on, so a pending switch-off knows it has been overtaken.
    uint64_t constantGeneration_ = 0;
    uint64_t flashingGeneration_ = 0;
};

}  // namespace engine
