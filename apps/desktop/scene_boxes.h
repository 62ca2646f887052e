#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace desktop {

enum class Shape { Cube, Sphere, Cylinder };

// One shaded solid to draw: a unit cube, sphere or cylinder (all within -0.5..0.5; the
// cylinder's axis is x, like a wheel's) placed by `model`, lit, plus its glow.
struct DrawBox {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool translucent = false;
    Shape shape = Shape::Cube;
    bool outlined = false;                      // set by sceneExtras
    const engine::GameObject* owner = nullptr;  // valid for the frame it was collected in
};

// A line renderer's polyline in world space.
struct DrawLine {
    std::vector<glm::vec3> points;
    glm::vec4 color{1.0f};
    float width = 0.1f;
};

// One live particle, drawn as a billboard.
struct DrawParticle {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

// What the scene shows beyond solids: lines, particles, and outlines (the solids of an
// outlined object, in the outline's colour).
struct SceneExtras {
    std::vector<DrawLine> lines;
    std::vector<DrawParticle> particles;
    std::vector<DrawBox> outlines;
};

// How far each car's wheels have turned, by object, so they roll with the car's speed.
class WheelSpin {
public:
    // Advances the car's wheel angle (degrees) by its speed over `deltaTime`.
    float advance(uint64_t car, float speedKmh, float radius, float deltaTime);

private:
    std::unordered_map<uint64_t, float> angles_;
};

// The boxes that stand for the live scene. Every active object with a collider, a mesh filter or
// a renderer becomes a box: the mesh's bounds, else the (solid first) collider's extent, else a
// unit box, placed by the object's transform. Its colour is the renderer's material colour, else
// a colour by tag (Player, Enemy, Ball, Ground). Objects whose renderer is hidden are left out,
// and so is a bare collider whose object shows a mesh through a child (a car and its body).
// Trigger volumes without a renderer are not drawn: players never see them. A sphere collider
// draws a sphere. A car (an object with a vehicle controller) also gets
// four wheels, the front ones turned by its steering and all rolled by `spin`. A renderer's
// material slots after the first draw as lamps on the box's front and back, one disc per slot.
std::vector<DrawBox> sceneBoxes(const engine::Scene& scene, WheelSpin* spin = nullptr,
                                float deltaTime = 0.0f);

// Lines, particles and outlines of the live scene (particles placed by age along a fixed
// spread of directions, so a frame is repeatable).
// Marks the outlined boxes.
SceneExtras sceneExtras(const engine::Scene& scene, std::vector<DrawBox>& boxes);

// The colour an object without a material is drawn in.
glm::vec4 tagColor(const engine::GameObject& object);

}  // namespace desktop
