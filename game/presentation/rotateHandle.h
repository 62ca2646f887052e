#pragma once

#include "engine/core/engine.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// The speed lever: dragging it turns it about its own x axis by "Mouse Y" x rotSpeed (taken as
// radians) within 275..340 degrees, and sets the level controller's speed slider to where it
// stands in that range (275 -> 0, 340 -> 1).
class rotateHandle : public engine::Behaviour<rotateHandle> {
public:
    static void describe(engine::TypeBuilder<rotateHandle>& type);

    static constexpr float lowest = 275.0f;
    static constexpr float highest = 340.0f;

    void onPointerDrag(const engine::PointerEvent& event) override;

    // The lever angle for an Euler x reading: within the range it stays; outside it goes to the
    // end nearer round the circle, so a fast drag past the top does not throw it to the bottom.
    static float clampLever(float degrees);

    float rotSpeed = 0.1f;

private:
    OnceLog noSlider_;
};

}  // namespace game
