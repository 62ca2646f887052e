#pragma once

#include "engine/core/engine.h"

namespace game {

// Switches the flashing power-up outline of the player's car on and off.
class handleHighlighter : public engine::Behaviour<handleHighlighter> {
public:
    static void describe(engine::TypeBuilder<handleHighlighter>& type);

    // Attaches a flashing outline, blue to cyan, no delay, frequency 2.
    void addHighlighter();
    // Removes the flashing outline and the outline component; both go at the end of the frame.
    // Harmless on an object without an outline.
    void removeHighlighter();
};

}  // namespace game
