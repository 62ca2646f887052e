/*
 * Computes the points of an ellipse once, at start, and hands them to the line renderer, so later
 * changes to the radii do not redraw it. Without a renderer it logs a warning and draws nothing.
 */
#include "game/presentation/circleDraw.h"

#include <cmath>

namespace game {

void circleDraw::describe(engine::TypeBuilder<circleDraw>& type) {
    type.name("circleDraw")
        .field("segments", &circleDraw::segments)
        .field("xradius", &circleDraw::xradius)
        .field("yradius", &circleDraw::yradius)
        .field("line", &circleDraw::line);
}

void circleDraw::start() {
    line = getComponent<engine::LineRenderer>();
    engine::LineRenderer* drawn = line.get();
    if (drawn == nullptr) {
        log().warning("circleDraw on " + gameObject().path() + ": no LineRenderer to draw with");
        return;
    }
    // The extra point closes the outline: 50 segments give a step of 7.2 degrees, and point 50
    // lands at 380, the same direction as 20.
    drawn->setPositionCount(segments + 1);
    drawn->useWorldSpace = false;
    // No segments: a single point at the start angle, not a division by zero.
    const float step = segments > 0 ? 360.0f / static_cast<float>(segments) : 0.0f;
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::radians(20.0f + static_cast<float>(i) * step);
        drawn->setPosition(i, {std::sin(angle) * xradius, 0.0f, std::cos(angle) * yradius});
    }
}

}  // namespace game
