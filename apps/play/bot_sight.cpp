/*
 * Keeps lists of the cars, hazards, pickups, driving controls and route markers in a scene, and
 * does flat geometry on the hazard boxes. refresh() walks the objects once, lets look() sort their
 * components by kind bits, and refills the lists; it returns early while the scene's contents
 * version and load count both stand still. The accessors answer from the last refresh, so it has
 * to run before they are read. The two free functions work on one Hazard in the x-z plane and
 * share hazardFrame(), so the entry test and the corners agree on where the box lies.
 */
#include "apps/play/bot_sight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/BoxCollider.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/barrierDamage.h"
#include "game/combat/fireControl.h"
#include "game/combat/powerUpScript.h"
#include "game/combat/spikeshandler.h"

using namespace game;

namespace play {
namespace {

// What one object holds that the bot looks for, read in one pass over its components.
struct Seen {
    engine::BoxCollider* box = nullptr;  // the first
    bool car = false;
    bool hazard = false;
    powerUpScript* pickup = nullptr;  // the first
};

std::optional<Hazard> hazardOf(engine::GameObject& object, const Seen& seen) {
    if (seen.box == nullptr || !seen.hazard) {
        return std::nullopt;
    }
    // The world scale goes into the half extents here, at scan time. A mirrored object has a
    // negative scale, hence the abs: a box 4 wide at scale -0.5 gives abs(-2) * 0.5 = 1.
    const glm::vec3 size = seen.box->size * object.transform().lossyScale();
    return Hazard{&object, {std::abs(size.x) * 0.5f, std::abs(size.z) * 0.5f}};
}

unsigned hazardKinds() {
    using Kinds = BotSight::Kinds;
    return Kinds::bit<barrierDamage>() | Kinds::bit<fireControl>() | Kinds::bit<spikeshandler>();
}

Seen look(engine::GameObject& object, BotSight::Kinds& kinds,
          std::vector<engine::Ref<engine::MobileDriveInput>>& controls) {
    Seen seen;
    for (const auto& owned : object.components()) {
        engine::Component& component = *owned;
        const unsigned found = kinds.of(component);
        if (found == 0) {
            continue;
        }
        if ((found & BotSight::Kinds::bit<engine::BoxCollider>()) != 0 && seen.box == nullptr) {
            seen.box = dynamic_cast<engine::BoxCollider*>(&component);
        }
        if ((found & BotSight::Kinds::bit<powerUpScript>()) != 0 && seen.pickup == nullptr) {
            seen.pickup = dynamic_cast<powerUpScript*>(&component);
        }
        // Box and pickup keep the first one found, but controls are all kept: which of them is
        // usable is decided later, each time controls() is asked.
        if ((found & BotSight::Kinds::bit<engine::MobileDriveInput>()) != 0) {
            controls.push_back(dynamic_cast<engine::MobileDriveInput*>(&component));
        }
        seen.car = seen.car || (found & BotSight::Kinds::bit<engine::VehicleController>()) != 0;
        seen.hazard = seen.hazard || (found & hazardKinds()) != 0;
    }
    return seen;
}

// The hazard's frame on the ground: its centre and its x axis (z is that turned a quarter).
void hazardFrame(const Hazard& hazard, glm::vec2& centre, glm::vec2& axisX) {
    const engine::Transform& transform = hazard.object->transform();
    const glm::vec3 position = transform.position();
    const glm::vec3 right = transform.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    centre = {position.x, position.z};
    const glm::vec2 flatRight{right.x, right.z};
    const float length = glm::length(flatRight);
    // A box tipped until its x axis points straight up or down leaves no direction on the ground,
    // and dividing by that length would give NaN or a wild axis, so the world's x axis stands in.
    axisX = length > 1e-4f ? flatRight / length : glm::vec2(1.0f, 0.0f);
}

}  // namespace

void BotSight::refresh(engine::Scene& scene) {
    const auto& objects = scene.objects();
    // Counted loads tell one level from the next: the objects kept across loads stay first in
    // the scene, so no object of it can.
    const int64_t load = scene.app().scenes().loadsDone();
    if (scene.contentsVersion() == scannedVersion_ && load == sceneLoad_) {
        return;
    }
    scannedVersion_ = scene.contentsVersion();
    // The route is read only when the load count changes, so a rescan caused by objects or
    // components coming and going leaves it alone. A scene without a "botRoute" object ends up
    // with an empty route, not the last scene's.
    if (load != sceneLoad_) {
        newScene_ = true;
        route_.clear();
        if (const engine::GameObject* route = scene.find("botRoute")) {
            for (engine::GameObject* marker : route->children()) {
                route_.push_back(marker);
            }
        }
    }
    sceneLoad_ = load;
    cars_.clear();
    hazards_.clear();
    pickups_.clear();
    controls_.clear();
    for (const auto& object : objects) {
        const Seen seen = look(*object, kinds_, controls_);
        if (seen.car) {
            cars_.push_back(object.get());
        }
        // The three tests are independent, so one object can land in several lists. A hazard
        // component on an object without a box collider is left out, as there is no size to steer
        // around.
        if (std::optional<Hazard> hazard = hazardOf(*object, seen)) {
            hazards_.push_back(*hazard);
        }
        if (seen.pickup != nullptr) {
            pickups_.push_back({object.get(), static_cast<int>(seen.pickup->powers)});
        }
    }
}

engine::MobileDriveInput* BotSight::controls() const {
    // As the scene's look-up of the first enabled one on an active object would find it.
    for (const engine::Ref<engine::MobileDriveInput>& candidate : controls_) {
        engine::MobileDriveInput* controls = candidate.get();
        // Active and enabled can change without a rescan, so they are asked on each call and not
        // stored; a Ref that gives null is passed over.
        if (controls != nullptr && controls->gameObject().activeInHierarchy() &&
            controls->enabled()) {
            return controls;
        }
    }
    return nullptr;
}

bool BotSight::takeNewScene() {
    // Reading the flag clears it, so a second call gives false until refresh() meets another load
    // count.
    return std::exchange(newScene_, false);
}

std::optional<float> segmentEntersHazard(const Hazard& hazard, const glm::vec3& from,
                                         const glm::vec3& to, float margin) {
    glm::vec2 centre;
    glm::vec2 axisX;
    hazardFrame(hazard, centre, axisX);
    // A quarter turn of axisX: (1, 0) gives (0, 1). In these flat vectors y holds the world's z.
    const glm::vec2 axisZ{-axisX.y, axisX.x};
    const glm::vec2 start = glm::vec2(from.x, from.z) - centre;
    const glm::vec2 delta = glm::vec2(to.x, to.z) - glm::vec2(from.x, from.z);
    // Slab test in the box's own frame.
    const glm::vec2 origin{glm::dot(start, axisX), glm::dot(start, axisZ)};
    const glm::vec2 direction{glm::dot(delta, axisX), glm::dot(delta, axisZ)};
    const glm::vec2 half = hazard.halfSize + glm::vec2(margin);
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        // The segment runs along this slab, so dividing would blow up: it is either between the
        // two faces for its whole length or never. A segment of no length takes this path on both
        // axes and gives 0 when its point is inside.
        if (std::abs(direction[axis]) < 1e-6f) {
            if (std::abs(origin[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        // The overlap of both slabs is what lies inside the box. With half 1, origin -3 and
        // direction 4, near is 0.5 and far is 1; if the other axis is inside throughout, the
        // segment enters halfway.
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    // A segment that starts inside has a negative near on the axes it moves along, so enter is
    // still 0 here.
    return enter;
}

std::vector<glm::vec3> hazardCorners(const Hazard& hazard, float margin) {
    glm::vec2 centre;
    glm::vec2 axisX;
    hazardFrame(hazard, centre, axisX);
    const glm::vec2 axisZ{-axisX.y, axisX.x};
    const glm::vec2 half = hazard.halfSize + glm::vec2(margin);
    std::vector<glm::vec3> corners;
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            const glm::vec2 corner = centre + axisX * (x * half.x) + axisZ * (z * half.y);
            // The order is (-,-), (-,+), (+,-), (+,+) in the box's own x and z, so the second and
            // third corners are diagonal: this is not a walk around the outline. Height is set to
            // 0.
            corners.push_back({corner.x, 0.0f, corner.y});
        }
    }
    return corners;
}

}  // namespace play
