/*
 * Resizes a line and gives checked access to its points: reading and writing both pass through
 * checkIndex before touching the vector.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

namespace engine {

void LineRenderer::setPositionCount(int count) {
    // The clamp has to come before the cast, since -1 as a size_t would be an enormous size.
    positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::checkIndex(int index) const {
    if (index < 0 || index >= positionCount()) {
        throw Error("LineRenderer on " + gameObject().path() + ": point " + std::to_string(index) +
                    " is outside its " + std::to_string(positionCount()) + " points");
    }
}

void LineRenderer::setPosition(int index, const glm::vec3& position) {
    checkIndex(index);
    positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::position(int index) const {
    checkIndex(index);
    return positions[static_cast<size_t>(index)];
}

}  // namespace engine
