#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace desktop {

// One shaded box to draw: a unit cube (-0.5..0.5) placed by `model`.
struct DrawBox {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool translucent = false;
};

// The boxes that stand for the live scene. Every active object with a collider, a mesh filter or
// a renderer becomes a box: the mesh's bounds, else the (solid first) collider's extent, else a
// unit box, placed by the object's transform. Its colour is the renderer's material colour, else
// a colour by tag (Player, Enemy, Ball, Ground). Objects whose renderer is hidden are left out,
// and so is a bare collider whose object shows a mesh through a child (a car and its body).
// Trigger volumes without a renderer are translucent.
std::vector<DrawBox> sceneBoxes(const engine::Scene& scene);

// The colour an object without a material is drawn in.
glm::vec4 tagColor(const engine::GameObject& object);

}  // namespace desktop
