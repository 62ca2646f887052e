#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A UI picture: sprite, tint colour and a fill amount (for bars). The cross-fade multiplies
// the drawn alpha without touching `color`, like a canvas renderer's alpha.
class Image : public Behaviour<Image> {
public:
    static void describe(TypeBuilder<Image>& type) {
        type.name("Image")
            .field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount_);
    }

    std::shared_ptr<Sprite> sprite;
    Color color;

    // Always within 0..1; a value that is not a number reads as 0 (an empty bar).
    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

    // Fades the drawn alpha from its present value to `alpha` over `duration` seconds of game
    // time (or real time). A new request starts from wherever the previous one had got to.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float crossFadeAlphaNow() const;

private:
    struct Fade {
        float from = 1.0f;
        float to = 1.0f;
        double startedAt = 0.0;
        float duration = 0.0f;
        bool realTime = false;
    };

    static float clampFill(float amount);
    double clock(bool realTime) const;

    float fillAmount_ = 1.0f;
    Fade fade_;
};

}  // namespace engine
