#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace game {

// Switches the animation paths that carry the computer-run racers on one after another, 1.3 s
// apart, then its own object off 1.5 s after the last.
class activeAnimPaths : public engine::Behaviour<activeAnimPaths> {
public:
    static void describe(engine::TypeBuilder<activeAnimPaths>& type);

    static constexpr float pathGap = 1.3f;
    static constexpr float finalWait = 1.5f;

    void awake() override;
    engine::Task activePaths();

    std::vector<engine::Ref<engine::GameObject>> paths;
};

}  // namespace game
