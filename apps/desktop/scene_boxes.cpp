/*
 * Turns a scene into plain draw data. sceneBoxes walks the objects first, sizes each from its mesh
 * or collider, and adds wheels, lamps and floating bars. sceneExtras walks them again for lines,
 * particles and outlines, and needs the box list of the same scene, because it finds the boxes to
 * outline by their owner and marks them in place. Wheel angles are the only state carried between
 * frames, in the WheelSpin the caller passes. The boxes hold plain pointers to their owners, so
 * they must not outlive the scene's objects.
 */
#include "apps/desktop/scene_boxes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/HighlighterController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"

namespace desktop {
namespace {

// Smallest side of a drawn box in the object's own units, so a flat mesh with a size of 0 along
// one axis still gets some thickness.
constexpr float thinnest = 0.02f;
// Wheel sizes are in the car's own units, since the wheels are placed through the car's matrix and
// scale with it.
constexpr float wheelRadius = 0.45f;
constexpr float wheelWidth = 0.35f;
constexpr float fullSteerDegrees = 30.0f;
constexpr glm::vec4 tyreColor{0.08f, 0.08f, 0.09f, 1.0f};
// An image outside any canvas (a bar floating over a car) is a bar of this size in its
// object's own units, drawn in this colour when the image has none of its own (white).
constexpr glm::vec3 worldBarSize{1.6f, 0.2f, 0.04f};
constexpr glm::vec4 worldBarColor{0.2f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 worldBarTrack{0.1f, 0.1f, 0.12f, 1.0f};

// A box in the object's own space. The default, a unit cube at the origin, is what an object keeps
// when neither a collider nor a mesh gives it a size.
struct LocalBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    Shape shape = Shape::Cube;
};

// Adds the middle of the points to center rather than replacing it, so the collider's own offset
// is kept: points from x = 1 to x = 3 with center.x = 0.5 give a center of 2.5 and an extent of 2.
// The list must not be empty, as front() is read before anything else.
glm::vec3 pointsExtent(const std::vector<glm::vec3>& points, glm::vec3& center) {
    glm::vec3 low = points.front();
    glm::vec3 high = points.front();
    for (const glm::vec3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    center += (low + high) * 0.5f;
    return high - low;
}

// Starts as a unit cube at the collider's center, which is also the result for a collider kind
// that no branch matches.
LocalBox colliderBox(const engine::Collider& collider) {
    LocalBox box{collider.center, glm::vec3(1.0f)};
    if (const auto* cube = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        box.size = cube->size;
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        box.size = glm::vec3(sphere->radius * 2.0f);
        box.shape = Shape::Sphere;
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        const float width = capsule->radius * 2.0f;
        // The height is at least the width, because a capsule cannot be shorter than its two round
        // ends: radius 0.5 with height 0.4 gives a box of 1 by 1 by 1. The long side is taken to
        // be y.
        box.size = {width, std::max(capsule->height, width), width};
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
        box.size = mesh->points.empty() ? mesh->size : pointsExtent(mesh->points, box.center);
    }
    return box;
}

// The solid collider that takes part in the simulation, else a trigger one, else null.
const engine::Collider* shownCollider(const engine::GameObject& object) {
    const engine::Collider* trigger = nullptr;
    for (const engine::Collider* collider : object.getComponents<engine::Collider>()) {
        if (!collider->isActiveAndEnabled()) {
            continue;
        }
        if (!collider->isTrigger) {
            return collider;
        }
        // Keeps the first trigger found and goes on looking, since a solid collider later in the
        // list still wins.
        trigger = trigger != nullptr ? trigger : collider;
    }
    return trigger;
}

const engine::MeshFilter* shownFilter(const engine::GameObject& object) {
    const auto* filter = object.getComponent<engine::MeshFilter>();
    return filter != nullptr && filter->isActiveAndEnabled() ? filter : nullptr;
}

bool showsMeshThroughChild(const engine::GameObject& object) {
    // Only direct children are asked. A mesh further down does not stop the parent's collider from
    // being drawn.
    return std::any_of(object.children().begin(), object.children().end(),
                       [](const engine::GameObject* child) {
                           return child->activeInHierarchy() && shownFilter(*child) != nullptr;
                       });
}

// One positive side is enough, so a plane of 10 by 0 by 10 passes and placement() thickens it
// later. Bounds with no positive side fail, and the box from the collider stays in use.
bool hasVolume(const glm::vec3& size) {
    return size.x > 0.0f || size.y > 0.0f || size.z > 0.0f;
}

glm::vec4 materialColor(const engine::Renderer* renderer, const engine::GameObject& object) {
    const auto material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (material == nullptr) {
        return tagColor(object);
    }
    return {material->color.r, material->color.g, material->color.b, material->color.a};
}

glm::vec3 materialGlow(const engine::Renderer* renderer) {
    const auto material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (material == nullptr) {
        return glm::vec3(0.0f);
    }
    const engine::Color glow = material->emissionNow();
    return {glow.r, glow.g, glow.b};
}

glm::mat4 placement(const engine::GameObject& object, const LocalBox& box) {
    // The matrices apply from right to left: the unit shape is scaled, then moved to the box's
    // center, then put in the world. Scaling after the move would scale the center as well. abs()
    // turns a negative size into a usable one before the minimum is applied.
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), box.center),
                                       glm::max(glm::abs(box.size), glm::vec3(thinnest)));
    return object.transform().localToWorldMatrix() * local;
}

// Four wheels at the corners of the car's collider box, just under its floor.
void addWheels(const engine::GameObject& car, const engine::VehicleController& controller,
               WheelSpin* spin, float deltaTime, std::vector<DrawBox>& boxes) {
    const engine::Collider* collider = shownCollider(car);
    const LocalBox body = collider != nullptr ? colliderBox(*collider) : LocalBox{};
    // Called once for the car, not once for each wheel, or the stored angle would grow four times
    // as fast. Without a WheelSpin the front wheels still steer but none of them roll.
    const float roll = spin != nullptr
                           ? spin->advance(car.sequence(), controller.speed, wheelRadius, deltaTime)
                           : 0.0f;
    // Input outside -1 to 1 is clamped first, so the front wheels turn 30 degrees at most to
    // either side.
    const float steer = std::clamp(controller.steerInput, -1.0f, 1.0f) * fullSteerDegrees;
    const glm::vec3 half = body.size * 0.5f;
    // Pulls the axles in from the ends of the body: a half length of 2.0 gives 2.0 - 0.63 = 1.37.
    // For a very short body the result stops at 0, so front and rear do not change places.
    const float axle = std::max(half.z - wheelRadius * 1.4f, 0.0f);
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 and 1 are the front pair and 2 and 3 the rear; the even ones lie on the
        // negative x side.
        const bool front = corner < 2;
        const float side = corner % 2 == 0 ? -1.0f : 1.0f;
        const glm::vec3 at =
            body.center + glm::vec3(side * (half.x - wheelWidth * 0.3f),
                                    -half.y + wheelRadius * 0.6f, front ? axle : -axle);
        glm::mat4 local = glm::translate(glm::mat4(1.0f), at);
        if (front) {
            local = glm::rotate(local, glm::radians(steer), glm::vec3(0, 1, 0));
        }
        // The roll is written after the steering so that it acts on the wheel first. The wheel
        // spins about its own x axis, and the steering then turns that axis along with it. In the
        // other order a steered wheel would wobble as it rolled.
        local = glm::rotate(local, glm::radians(roll), glm::vec3(1, 0, 0));
        local = glm::scale(local, glm::vec3(wheelWidth, wheelRadius * 2.0f, wheelRadius * 2.0f));
        DrawBox wheel{car.transform().localToWorldMatrix() * local, tyreColor};
        wheel.shape = Shape::Cylinder;
        wheel.owner = &car;
        boxes.push_back(wheel);
    }
}

// A box has no faces of its own to carry a second material, so the slots after the first are its
// lamps (a start light's): discs through its front and back faces, stacked from the top in slot
// order, each in its slot's colour and lit by it. Only slot 0 showed, so the start light never
// showed its red or green.
void addLamps(const engine::GameObject& object, const engine::Renderer& renderer,
              const LocalBox& box, std::vector<DrawBox>& boxes) {
    // Needs at least one material, or the unsigned subtraction would wrap round. sceneBoxes calls
    // this only for renderers with more than one.
    const size_t lamps = renderer.materials.size() - 1;
    const glm::vec3 size = glm::max(glm::abs(box.size), glm::vec3(thinnest));
    const float cell = size.y / static_cast<float>(lamps);
    const float across = std::min(size.x, cell) * 0.7f;
    for (size_t slot = 1; slot <= lamps; ++slot) {
        const auto& material = renderer.materials[slot];
        // An empty slot leaves a gap: it is already counted in the cell height, so the lamps below
        // it keep their places.
        if (material == nullptr) {
            continue;
        }
        // The middle of the slot's cell, measured down from the top: a box 3 high with 3 lamps has
        // cells of 1 and puts slots 1, 2 and 3 at y = 1, 0 and -1.
        const float y = size.y * 0.5f - cell * (static_cast<float>(slot) - 0.5f);
        glm::mat4 local = glm::translate(glm::mat4(1.0f), box.center + glm::vec3(0.0f, y, 0.0f));
        // The cylinder's axis is x: turned to z, it shows a disc on the front and the back.
        local = glm::rotate(local, glm::radians(90.0f), glm::vec3(0, 1, 0));
        // At 1.1 times the depth, the disc stands out of the front and the back by 5% of the depth
        // each. With equal depth its ends would lie in the same planes as the box's faces and
        // flicker.
        local = glm::scale(local, glm::vec3(size.z * 1.1f, across, across));
        const engine::Color color = material->color;
        const engine::Color glow = material->emissionNow();
        DrawBox lamp{
            object.transform().localToWorldMatrix() * local,
            {color.r, color.g, color.b, color.a},
            glm::vec3(color.r, color.g, color.b) * 0.5f + glm::vec3(glow.r, glow.g, glow.b)};
        lamp.translucent = color.a < 1.0f;
        lamp.shape = Shape::Cylinder;
        lamp.owner = &object;
        boxes.push_back(lamp);
    }
}

bool inCanvas(const engine::GameObject& object) {
    return object.getComponentInParent<engine::Canvas>() != nullptr;
}

// A bar in the world (its object turns it to face the camera): a dark track across its whole
// width and, standing out of it, the filled part from its left end. Lit by its own glow, so it
// reads the same in shade and in sun. An empty one is left out: it hangs over a retired car,
// which keeps its bar, and says nothing there.
void addWorldBar(const engine::GameObject& object, const engine::Image& image,
                 std::vector<DrawBox>& boxes) {
    const float fill = image.fillAmount();
    if (fill <= 0.0f) {
        return;
    }
    const glm::mat4& world = object.transform().localToWorldMatrix();
    const auto add = [&](const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
        const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), center), size);
        DrawBox bar{world * local, color, glm::vec3(color) * 0.8f};
        bar.owner = &object;
        boxes.push_back(bar);
    };
    add(glm::vec3(0.0f), worldBarSize, worldBarTrack);
    const engine::Color own = image.color;
    const bool white = own.r > 0.99f && own.g > 0.99f && own.b > 0.99f;
    const glm::vec4 color = white ? worldBarColor : glm::vec4(own.r, own.g, own.b, 1.0f);
    // The center below is shifted so the left ends line up: a fill of 0.25 gives a width of 0.4
    // and a center of -0.6, so the filled part runs from -0.8 to -0.4 on a track that starts at
    // -0.8.
    const float width = worldBarSize.x * fill;
    // Thicker than the track, so it shows from either side: a bar that does not turn to the
    // camera (football's) may be seen from its back.
    add({(width - worldBarSize.x) * 0.5f, 0.0f, 0.0f},
        {width, worldBarSize.y * 0.8f, worldBarSize.z * 2.0f}, color);
}

}  // namespace

// Stands in for the material colour when an object has no renderer or no material. Tags not listed
// here get the grey at the end.
glm::vec4 tagColor(const engine::GameObject& object) {
    if (object.compareTag("Player")) {
        return {0.15f, 0.4f, 0.95f, 1.0f};
    }
    if (object.compareTag("Enemy")) {
        return {0.85f, 0.15f, 0.1f, 1.0f};
    }
    if (object.compareTag("Ball")) {
        return {0.95f, 0.95f, 0.9f, 1.0f};
    }
    if (object.compareTag("Ground")) {
        return {0.35f, 0.55f, 0.3f, 1.0f};
    }
    return {0.62f, 0.62f, 0.66f, 1.0f};
}

float WheelSpin::advance(uint64_t car, float speedKmh, float radius, float deltaTime) {
    float& angle = angles_[car];
    const float metres = speedKmh / 3.6f * deltaTime;
    // Distance over radius is the turn in radians: 36 km/h for 0.02 s is 0.2 m, which at a radius
    // of 0.45 turns the wheel about 25.5 degrees. fmod keeps the angle within one turn, so it
    // stays precise on a long drive, and keeps its sign, so reversing rolls the wheel backwards.
    angle = std::fmod(angle + glm::degrees(metres / std::max(radius, 0.01f)), 360.0f);
    return angle;
}

std::vector<DrawBox> sceneBoxes(const engine::Scene& scene, WheelSpin* spin, float deltaTime) {
    std::vector<DrawBox> boxes;
    for (const auto& held : scene.objects()) {
        const engine::GameObject& object = *held;
        if (!object.activeInHierarchy()) {
            continue;
        }
        const auto* renderer = object.getComponent<engine::Renderer>();
        // This comes before the wheels, the bar and the lamps, so a hidden renderer takes them all
        // with it. An object without a renderer goes on, as its collider may still be drawn.
        if (renderer != nullptr && !renderer->visible()) {
            continue;
        }
        // The wheels belong to the car's model, its first child, and hide with it (a retired
        // car's model is switched off for its wreck).
        const engine::GameObject* model = object.child(0);
        const auto* controller = object.getComponent<engine::VehicleController>();
        if (controller != nullptr && (model == nullptr || model->activeSelf())) {
            addWheels(object, *controller, spin, deltaTime, boxes);
        }
        // Images under a canvas are left out here, since they belong to the screen and not to the
        // world.
        if (const auto* image = object.getComponent<engine::Image>();
            image != nullptr && image->isActiveAndEnabled() && !inCanvas(object)) {
            addWorldBar(object, *image, boxes);
        }
        const engine::MeshFilter* filter = shownFilter(object);
        const engine::Collider* collider = shownCollider(object);
        // A bare object can get a box only from its collider, and then only from a solid one whose
        // object has no child showing a mesh. The order of the tests below matters: the first one
        // catches a null collider, so the last can read isTrigger without checking again.
        const bool bare = renderer == nullptr && filter == nullptr;
        if ((bare && collider == nullptr) || (bare && showsMeshThroughChild(object)) ||
            (bare && collider->isTrigger)) {
            continue;
        }
        LocalBox box;
        if (collider != nullptr) {
            box = colliderBox(*collider);
        }
        if (filter != nullptr && filter->mesh != nullptr && hasVolume(filter->mesh->bounds.size)) {
            // The mesh decides the place and size but the collider still decides the shape, so an
            // object with a sphere collider is drawn round at the size of its mesh.
            box = {filter->mesh->bounds.center, filter->mesh->bounds.size, box.shape};
        }
        DrawBox drawn{placement(object, box), materialColor(renderer, object),
                      materialGlow(renderer)};
        drawn.translucent = drawn.color.a < 1.0f;
        drawn.shape = box.shape;
        drawn.owner = &object;
        boxes.push_back(drawn);
        if (renderer != nullptr && renderer->materials.size() > 1) {
            addLamps(object, *renderer, box, boxes);
        }
    }
    return boxes;
}

namespace {

void addLine(const engine::LineRenderer& line, SceneExtras& extras) {
    if (line.positions.size() < 2) {
        return;
    }
    DrawLine drawn{{}, {line.color.r, line.color.g, line.color.b, line.color.a}, line.width};
    const engine::Transform& place = line.transform();
    for (const glm::vec3& point : line.positions) {
        // Local points are moved into the world here, so the finished line is in world space
        // either way.
        drawn.points.push_back(line.useWorldSpace ? point : place.transformPoint(point));
    }
    extras.lines.push_back(std::move(drawn));
}

// A fixed spread of directions, mostly upward, one per particle slot.
glm::vec3 spread(size_t index) {
    const float turn = static_cast<float>(index) * 2.39996f;  // the golden angle
    // Rise runs from 0.6 to just under 1, which keeps the root below real and gives every
    // direction a length of 1. Index 0, for example, has a rise of 0.6 and goes 0.8 sideways.
    const float rise = 0.6f + 0.4f * std::fmod(static_cast<float>(index) * 0.618034f, 1.0f);
    const float across = std::sqrt(1.0f - rise * rise);
    return {std::cos(turn) * across, rise, std::sin(turn) * across};
}

void addParticles(const engine::ParticleSystem& system, SceneExtras& extras) {
    const glm::vec3 origin = system.transform().position();
    const engine::Color color = system.startColor;
    // The lower bound keeps the division for the fade away from zero.
    const float lifetime = std::max(system.lifetime, 0.01f);
    const std::vector<float>& lives = system.remainingLives();
    for (size_t index = 0; index < lives.size(); ++index) {
        // Nothing is stored per particle but its remaining life; the rest follows from its age.
        // With a lifetime of 2 and 1.5 left, the age is 0.5 and the fade 0.75, so at speed 4 it is
        // 1 unit out, at 0.9 of its start size and 0.75 of its alpha. Distances count from where
        // the system is now, so particles move along with it.
        const float age = std::max(lifetime - lives[index], 0.0f);
        const float fade = std::clamp(lives[index] / lifetime, 0.0f, 1.0f);
        extras.particles.push_back({origin + spread(index) * system.startSpeed * age * 0.5f,
                                    system.startSize * (0.6f + 0.4f * fade),
                                    {color.r, color.g, color.b, color.a * fade}});
    }
}

void addOutline(const engine::HighlighterController& outline, std::vector<DrawBox>& boxes,
                SceneExtras& extras) {
    const std::optional<engine::Color> color = outline.currentColor();
    if (!color) {
        return;
    }
    const engine::GameObject& outlined = outline.gameObject();
    for (DrawBox& box : boxes) {
        // The test takes in everything below the highlighted object, so wheels, lamps and child
        // meshes are outlined with it.
        if (box.owner == nullptr ||
            (box.owner != &outlined && !box.owner->isDescendantOf(outlined))) {
            continue;
        }
        box.outlined = true;
        // Copied after the mark is set, so the shell carries the outlined flag as well as the
        // shape and owner of its box.
        DrawBox shell = box;
        shell.color = {color->r, color->g, color->b, 1.0f};
        // Multiplied on the right, the scale acts in the shape's own space and grows the shell
        // about the middle of its box: a side of 2 becomes 2.24. On the left it would scale about
        // the world's origin and push the shell away from the box.
        shell.model = box.model * glm::scale(glm::mat4(1.0f), glm::vec3(1.12f));
        extras.outlines.push_back(shell);
    }
}

}  // namespace

SceneExtras sceneExtras(const engine::Scene& scene, std::vector<DrawBox>& boxes) {
    SceneExtras extras;
    for (const auto& held : scene.objects()) {
        const engine::GameObject& object = *held;
        if (!object.activeInHierarchy()) {
            continue;
        }
        if (const auto* line = object.getComponent<engine::LineRenderer>();
            line != nullptr && line->isActiveAndEnabled()) {
            addLine(*line, extras);
        }
        if (const auto* system = object.getComponent<engine::ParticleSystem>();
            system != nullptr && system->isActiveAndEnabled()) {
            addParticles(*system, extras);
        }
        if (const auto* outline = object.getComponent<engine::HighlighterController>();
            outline != nullptr && outline->isActiveAndEnabled()) {
            addOutline(*outline, boxes, extras);
        }
    }
    return extras;
}

}  // namespace desktop
