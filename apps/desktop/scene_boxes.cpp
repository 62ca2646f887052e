#include "apps/desktop/scene_boxes.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace desktop {
namespace {

constexpr float thinnest = 0.02f;
constexpr float triggerAlpha = 0.3f;

struct LocalBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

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

LocalBox colliderBox(const engine::Collider& collider) {
    LocalBox box{collider.center, glm::vec3(1.0f)};
    if (const auto* cube = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        box.size = cube->size;
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        box.size = glm::vec3(sphere->radius * 2.0f);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        const float width = capsule->radius * 2.0f;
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
        trigger = trigger != nullptr ? trigger : collider;
    }
    return trigger;
}

const engine::MeshFilter* shownFilter(const engine::GameObject& object) {
    const auto* filter = object.getComponent<engine::MeshFilter>();
    return filter != nullptr && filter->isActiveAndEnabled() ? filter : nullptr;
}

bool showsMeshThroughChild(const engine::GameObject& object) {
    return std::any_of(object.children().begin(), object.children().end(),
                       [](const engine::GameObject* child) {
                           return child->activeInHierarchy() && shownFilter(*child) != nullptr;
                       });
}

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

glm::mat4 placement(const engine::GameObject& object, const LocalBox& box) {
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), box.center),
                                       glm::max(glm::abs(box.size), glm::vec3(thinnest)));
    return object.transform().localToWorldMatrix() * local;
}

}  // namespace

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

std::vector<DrawBox> sceneBoxes(const engine::Scene& scene) {
    std::vector<DrawBox> boxes;
    for (const auto& held : scene.objects()) {
        const engine::GameObject& object = *held;
        if (!object.activeInHierarchy()) {
            continue;
        }
        const auto* renderer = object.getComponent<engine::Renderer>();
        if (renderer != nullptr && !renderer->visible()) {
            continue;
        }
        const engine::MeshFilter* filter = shownFilter(object);
        const engine::Collider* collider = shownCollider(object);
        const bool bare = renderer == nullptr && filter == nullptr;
        if ((bare && collider == nullptr) || (bare && showsMeshThroughChild(object))) {
            continue;
        }
        LocalBox box;
        if (filter != nullptr && filter->mesh != nullptr && hasVolume(filter->mesh->bounds.size)) {
            box = {filter->mesh->bounds.center, filter->mesh->bounds.size};
        } else if (collider != nullptr) {
            box = colliderBox(*collider);
        }
        DrawBox drawn{placement(object, box), materialColor(renderer, object)};
        if (bare && collider->isTrigger) {
            drawn.color.a = std::min(drawn.color.a, triggerAlpha);
        }
        drawn.translucent = drawn.color.a < 1.0f;
        boxes.push_back(drawn);
    }
    return boxes;
}

}  // namespace desktop
