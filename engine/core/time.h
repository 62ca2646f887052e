#pragma once

#include <cstdint>

namespace engine {

// Frame and clock state of the run. The game clock counts scaled time; real time ignores the
// scale. During physics steps `deltaTime` reads the fixed step.
struct Time {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    // Longest frame the game clock accepts, so a stall does not become a burst of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace engine
