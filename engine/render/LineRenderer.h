#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {

// A polyline through `positions`, in world space or in the object's local space.
class LineRenderer : public Behaviour<LineRenderer> {
public:
    static void describe(TypeBuilder<LineRenderer>& type) {
        type.name("LineRenderer")
            .field("positions", &LineRenderer::positions)
            .field("useWorldSpace", &LineRenderer::useWorldSpace)
            .field("width", &LineRenderer::width)
            .field("color", &LineRenderer::color);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; a negative count empties the line.
    void setPositionCount(int count);
    // An Error naming the object when `index` is not a point of the line.
    void setPosition(int index, const glm::vec3& position);
    glm::vec3 position(int index) const;

    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float width = 0.1f;
    Color color;

private:
    void checkIndex(int index) const;
};

}  // namespace engine
