/*
 * Compares the vehicle's heading with the direction of the last route point and toggles a warning
 * text. The trigger handler stores the point, and update reads it every frame.
 */
#include "game/missions/checkDirection.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/mission_shared.h"

namespace game {

void checkDirection::describe(engine::TypeBuilder<checkDirection>& type) {
    type.name("checkDirection")
        .field("lastCheckPoint", &checkDirection::lastCheckPoint)
        .field("wrongWayText", &checkDirection::wrongWayText);
}

void checkDirection::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("point")) {
        lastCheckPoint = other.gameObject();
    }
}

void checkDirection::update() {
    const engine::GameObject* point = lastCheckPoint.get();
    // Before a first point is known there is no direction to compare with, so the text is left as
    // it is.
    if (point == nullptr || !wrongWayText) {
        return;
    }
    const glm::vec3 routeWay = point->transform().forward();
    const glm::vec3 heading = transform().forward();
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp.
    const float cosine =
        std::clamp(glm::dot(glm::normalize(routeWay), glm::normalize(heading)), -1.0f, 1.0f);
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    const float angle = std::nearbyint(glm::degrees(std::acos(cosine)));
    // The angle is whole degrees here: 90.4 became 90 and passes, 90.6 became 91 and counts as
    // wrong.
    const bool wrongWay = angle > wrongWayAngle;
    if (wrongWayText->activeSelf() != wrongWay) {
        wrongWayText->setActive(wrongWay);
    }
}

}  // namespace game
