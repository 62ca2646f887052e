#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {

class HighlighterController;

// The outline layer of the run (an App service): the outlines that are showing, and the
// operations the game uses to put one on an object or take it off.
class OutlineHighlighter {
public:
    // The object's outline controller, added when it has none, flashing as asked.
    HighlighterController& flash(GameObject& object, Color start, Color end, float frequency,
                                 float delay = 0.0f);
    // The object's outline controller, added when it has none, with a constant outline on.
    HighlighterController& constant(GameObject& object, Color color);
    // Switches the object's outline off and removes its controller, both at the end of the
    // frame. Harmless on an object without one.
    void remove(GameObject& object);

    bool isOutlined(const GameObject& object) const;
    // Enabled controllers that show an outline, in the order they were enabled.
    std::vector<HighlighterController*> outlined() const;

    // Bookkeeping of enabled controllers (called by HighlighterController).
    void track(HighlighterController& controller);
    void untrack(const HighlighterController& controller);

private:
    static HighlighterController& controllerOf(GameObject& object);

    std::vector<Ref<HighlighterController>> controllers_;
};

}  // namespace engine
