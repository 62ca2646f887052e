/*
 * Computes fill and cross-fade values on demand: a fade is stored as its ends, start time and
 * clock, with no per-frame update.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Image::clampFill(float amount) {
    return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

double Image::clock(bool realTime) const {
    const Time& now = time();
    return realTime ? now.unscaledTime : now.time;
}

void Image::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Must come first, because it reads the old fade that the next lines overwrite.
    fade_.from = crossFadeAlphaNow();
    fade_.to = alpha;
    fade_.realTime = ignoreTimeScale;
    fade_.startedAt = clock(ignoreTimeScale);
    fade_.duration = duration;
}

float Image::crossFadeAlphaNow() const {
    if (fade_.duration <= 0.0f) {
        return fade_.to;
    }
    const double elapsed = clock(fade_.realTime) - fade_.startedAt;
    // Fading from 1 to 0 over 2 seconds gives 0.75 after 0.5 seconds, and stays at 0 once
    // finished.
    const float progress = std::clamp(static_cast<float>(elapsed / fade_.duration), 0.0f, 1.0f);
    return fade_.from + (fade_.to - fade_.from) * progress;
}

}  // namespace engine
