#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace play {

// One thing on the phone's screen that a finger can land on, in screen pixels from the bottom
// left of a `screenSize` screen.
struct ScreenSpot {
    enum class Kind { Button, Pedal, Wheel, Lever, Picture };

    Kind kind = Kind::Picture;
    engine::GameObject* object = nullptr;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // A button that takes a click now (pedals, wheels and levers always do while shown).
    bool live = false;

    bool contains(const glm::vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

inline constexpr glm::vec2 screenSize{1280.0f, 720.0f};

// What the screen shows now, back to front: every shown canvas by sorting order (then scene
// order), its active buttons, driving pedals, steering wheel, speed lever and pictures (images
// drawn with some opacity), each at its rectangle. Texts let a finger through, so they are left
// out.
std::vector<ScreenSpot> screenSpots(const engine::Scene& scene);

// A full-screen picture drawn behind `spot` that is not one of its own parents: a dialog's sheet
// that `spot` shows over although it does not belong to the dialog. Null when there is none.
// `screen` is the size of the screen the spots were laid out on.
const ScreenSpot* sheetBehind(const std::vector<ScreenSpot>& spots, const ScreenSpot& spot,
                              const glm::vec2& screen = screenSize);

// The frontmost spot under `point`, or null over nothing.
const ScreenSpot* spotAt(const std::vector<ScreenSpot>& spots, const glm::vec2& point);

}  // namespace play
