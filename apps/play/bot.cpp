#include "apps/play/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/powerUpScript.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

using namespace game;

namespace play {
namespace {

constexpr float fullSteerAngle = 25.0f;  // degrees off the aim that give full steering
constexpr float stuckSpeed = 4.0f;       // km/h
constexpr float stuckTime = 0.8f;        // seconds
constexpr float reverseTime = 1.3f;      // seconds
constexpr float ballOffset = 3.0f;
constexpr float minimumLeadSpeed = 8.0f;   // m/s, so a slow start still leads the target
constexpr float maximumLead = 1.5f;        // seconds
constexpr float circlingAngle = 60.0f;     // degrees off the aim that count as circling
constexpr float circlingTime = 2.5f;       // seconds of circling before backing off
constexpr float orbitTime = 6.0f;          // seconds of a sharp turn before backing off
constexpr float sharpTurnAngle = 35.0f;    // degrees
constexpr float turningSpeed = 15.0f;      // km/h
constexpr float routeReach = 5.0f;         // a route marker this close counts as passed
constexpr float buttonSteer = 0.15f;       // steering share that holds a left or right button
constexpr float tiltGain = 5.0f;           // the tilt calibration's forward-axis gain
constexpr float slowestReaction = 0.4f;    // seconds between fresh aims at skill 0
constexpr float quickestReaction = 0.06f;  // and at skill 1
constexpr float leastAimError = 0.4f;      // metres of sideways aim error at skill 1
constexpr float worstAimError = 3.0f;      // more at skill 0
constexpr float closeIn = 7.0f;            // metres: this close, aim straight at the enemy
constexpr float headOnCosine = 0.7f;       // within about 45 degrees of the enemy's nose
constexpr float swingWidth = 8.0f;         // metres out to the side of an enemy facing the bot
constexpr float hurtShare = 0.6f;          // below this share of full health a pickup heals
constexpr float healthReach = 90.0f;       // metres the bot drives for a health pickup
constexpr float powerReach = 20.0f;        // and for another power-up
constexpr float hazardMargin = 2.2f;       // metres kept clear of a hazard's box
constexpr float feelerAngle = 20.0f;       // degrees either side of the nose for wall rays
constexpr float quickestStart = 0.12f;     // seconds from a release to the first push
constexpr float slowestStart = 0.35f;

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The player's current car, while it can be driven.
engine::VehicleController* drivenCar() {
    gameControler* level = gameControler::Instance();
    engine::GameObject* player = level != nullptr ? level->playerCar() : nullptr;
    auto* car = player != nullptr ? player->getComponent<engine::VehicleController>() : nullptr;
    return car != nullptr && player->activeInHierarchy() ? car : nullptr;
}

void applyTo(engine::App& app, engine::MobileDriveInput* controls, engine::VehicleController& car,
             const Pedals& pedals);

// Behind the ball as seen from the goal, or through the ball once lined up.
glm::vec3 ballAim(const glm::vec3& ball, const glm::vec3& goal, const glm::vec3& car) {
    const glm::vec3 toGoal = flat(goal - ball);
    if (glm::dot(toGoal, toGoal) < 1e-6f) {
        return ball;
    }
    const glm::vec3 direction = glm::normalize(toGoal);
    const glm::vec3 fromBall = flat(car - ball);
    const float behind = -glm::dot(fromBall, direction);
    const glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), direction);
    const float sideOffset = glm::dot(fromBall, side);
    if (behind > 0.0f && std::abs(sideOffset) < behind * 0.5f + 1.0f) {
        return ball + direction * ballOffset;
    }
    const glm::vec3 lineUp = ball - direction * ballOffset;
    if (behind > -ballOffset * 0.5f) {
        return lineUp;
    }
    return lineUp + side * ((sideOffset >= 0.0f ? 1.0f : -1.0f) * ballOffset * 1.5f);
}

}  // namespace

bool DrivingBot::replay(engine::App& app, const Pedals& pedals) {
    engine::VehicleController* car = drivenCar();
    if (car == nullptr) {
        return false;
    }
    sight_.refresh(app.scene());
    applyTo(app, sight_.controls(), *car, pedals);
    return true;
}

void DrivingBot::configure(const BotSettings& settings) {
    settings_ = settings;
    settings_.skill = std::clamp(settings.skill, 0.0f, 1.0f);
    // A stream of its own, so the bot's choices leave the game's random draws alone.
    random_.reseed(settings.seed ^ 0x626f74u);
    reactionTime_ = slowestReaction + (quickestReaction - slowestReaction) * settings_.skill;
    hasAim_ = false;
    reactionLeft_ = 0.0f;
    aimErrorLeft_ = 0.0f;
}

void DrivingBot::vary(float deltaTime) {
    reactionLeft_ -= deltaTime;
    aimErrorLeft_ -= deltaTime;
    if (aimErrorLeft_ <= 0.0f) {
        aimErrorLeft_ = 1.0f;
        aimError_ =
            random_.range(-1.0f, 1.0f) * (leastAimError + worstAimError * (1.0f - settings_.skill));
    }
}

bool DrivingBot::aimPoint(engine::App& app, engine::GameObject& player, float speed,
                          glm::vec3& aim) {
    if (hasAim_ && reactionLeft_ > 0.0f) {
        aim = heldAim_;
        return true;
    }
    reactionLeft_ = reactionTime_ * random_.range(0.8f, 1.2f);
    const glm::vec3 position = player.transform().position();
    bool found = false;
    if (GameManager::Instance().rocketLeagueMode) {
        gameControler* level = gameControler::Instance();
        engine::GameObject* ball = level != nullptr ? level->ball.get() : nullptr;
        engine::GameObject* goal = app.scene().findWithTag("enemyPool");
        found = ball != nullptr && ball->activeInHierarchy() && goal != nullptr;
        if (found) {
            aim = ballAim(ball->transform().position(), goal->transform().position(), position);
        }
    } else if (!sight_.route().empty()) {
        found = nextRouteMarker(position, aim);
    } else {
        found = (tactics() && pickupPoint(player, aim)) || huntPoint(player, speed, aim);
        if (found && tactics()) {
            aim = aroundHazards(position, aim);
        }
    }
    if (found) {
        const glm::vec3 along = flat(aim - position);
        const float length = glm::length(along);
        if (length > 1e-3f) {
            aim += glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), along / length) * aimError_;
        }
    }
    hasAim_ = found;
    heldAim_ = aim;
    return found;
}

// The nearest active enemy car, aimed where it will be when the bot gets there (two cars that
// chase each other's present positions only circle). A nose-to-nose hit hurts both cars alike,
// so when the enemy faces the bot from afar the aim swings out to the enemy's side.
bool DrivingBot::huntPoint(engine::GameObject& player, float speed, glm::vec3& aim) const {
    const glm::vec3 from = player.transform().position();
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<engine::GameObject>& candidate : sight_.cars()) {
        engine::GameObject* object = candidate.get();
        if (object == nullptr || !object->compareTag("Enemy") || !object->activeInHierarchy()) {
            continue;
        }
        auto* car = object->getComponent<engine::VehicleController>();
        if (car == nullptr || !car->canControl) {
            continue;
        }
        const glm::vec3 position = object->transform().position();
        const float distance = glm::length(flat(position - from));
        if (distance >= best) {
            continue;
        }
        best = distance;
        const auto* body = object->getComponent<engine::Rigidbody>();
        const float lead =
            std::min(distance / std::max(speed / 3.6f, minimumLeadSpeed), maximumLead);
        aim = position + (body != nullptr ? flat(body->velocity()) * lead : glm::vec3(0.0f));
        const glm::vec3 facing = flat(object->transform().forward());
        const glm::vec3 toBot = flat(from - position);
        if (!tactics() || distance < closeIn || glm::length(facing) < 1e-3f) {
            continue;
        }
        const glm::vec3 forward = glm::normalize(facing);
        if (glm::dot(toBot / distance, forward) > headOnCosine) {
            const glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
            const float onSide = glm::dot(toBot, side) >= 0.0f ? 1.0f : -1.0f;
            aim += side * (onSide * std::min(distance * 0.5f, swingWidth));
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool DrivingBot::nextRouteMarker(const glm::vec3& from, glm::vec3& aim) {
    const auto& route = sight_.route();
    for (size_t tried = 0; tried < route.size(); ++tried) {
        const engine::GameObject* marker = route[routeIndex_].get();
        if (marker != nullptr) {
            aim = marker->transform().position();
            if (glm::length(flat(aim - from)) > routeReach) {
                return true;
            }
        }
        routeIndex_ = (routeIndex_ + 1) % route.size();
    }
    return false;
}

// A health pickup when the car is hurt, or a power-up close by.
bool DrivingBot::pickupPoint(engine::GameObject& player, glm::vec3& aim) const {
    const glm::vec3 from = player.transform().position();
    const auto* health = player.getComponent<carHealth>();
    const bool hurt = health != nullptr && health->maxHealth > 0.0f &&
                      health->currentHealth < health->maxHealth * hurtShare;
    float best = std::numeric_limits<float>::max();
    for (const Pickup& pickup : sight_.pickups()) {
        const engine::GameObject* object = pickup.object.get();
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        const bool healing = pickup.power == static_cast<int>(powerUpScript::powerType::health);
        const float distance = glm::length(flat(object->transform().position() - from));
        const float reach = healing ? (hurt ? healthReach : 0.0f) : powerReach;
        if (distance < reach && distance < best) {
            best = distance;
            aim = object->transform().position();
        }
    }
    return best < std::numeric_limits<float>::max();
}

// The aim, or the corner of the first hazard in the way that makes the shortest way round.
glm::vec3 DrivingBot::aroundHazards(const glm::vec3& from, const glm::vec3& aim) const {
    const Hazard* first = nullptr;
    float firstAt = 2.0f;
    for (const Hazard& hazard : sight_.hazards()) {
        const engine::GameObject* object = hazard.object.get();
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        const std::optional<float> at = segmentEntersHazard(hazard, from, aim, hazardMargin);
        // Inside already (at 0): drive on out.
        if (at && *at > 0.0f && *at < firstAt) {
            first = &hazard;
            firstAt = *at;
        }
    }
    if (first == nullptr) {
        return aim;
    }
    glm::vec3 bestCorner = aim;
    float bestLength = std::numeric_limits<float>::max();
    for (const glm::vec3& corner : hazardCorners(*first, hazardMargin + 1.0f)) {
        const glm::vec3 point{corner.x, aim.y, corner.z};
        if (segmentEntersHazard(*first, from, point, hazardMargin).value_or(1.0f) < 1.0f) {
            continue;
        }
        const float length = glm::length(flat(point - from)) + glm::length(flat(aim - point));
        if (length < bestLength) {
            bestLength = length;
            bestCorner = point;
        }
    }
    return bestCorner;
}

// Steering away from a wall ahead that the ray casts see nearer than the aim.
float DrivingBot::wallSteer(engine::App& app, engine::GameObject& player, float aimDistance,
                            float speed) const {
    auto* physics = app.findService<engine::PhysicsWorld>();
    if (physics == nullptr) {
        return 0.0f;
    }
    const engine::Transform& transform = player.transform();
    const glm::vec3 origin = transform.position() + glm::vec3(0.0f, 0.3f, 0.0f);
    const float reach = std::clamp(speed / 3.6f * 1.2f, 6.0f, 25.0f);
    float steer = 0.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 direction =
            transform.rotation() * glm::vec3(std::sin(glm::radians(side * feelerAngle)), 0.0f,
                                             std::cos(glm::radians(side * feelerAngle)));
        engine::RaycastHit hit;
        if (!physics->raycast(origin, direction, reach, hit) || hit.distance > aimDistance ||
            hit.normal.y > 0.5f ||
            (hit.gameObject != nullptr &&
             hit.gameObject->getComponent<engine::VehicleController>() != nullptr)) {
            continue;
        }
        // A wall on the left turns the car right, the nearer the harder.
        steer -= side * (1.0f - hit.distance / reach);
    }
    return steer;
}

std::optional<Pedals> DrivingBot::drive(engine::App& app, float deltaTime) {
    engine::VehicleController* car = enabled ? drivenCar() : nullptr;
    if (car == nullptr) {
        return std::nullopt;
    }
    engine::GameObject& player = car->gameObject();
    sight_.refresh(app.scene());
    if (sight_.takeNewScene()) {
        routeIndex_ = 0;
        hasAim_ = false;
    }
    vary(deltaTime);
    Pedals pedals;
    glm::vec3 aim;
    const glm::vec3 position = player.transform().position();
    if (car->canControl && !couldDrive_) {
        startDelay_ = random_.range(quickestStart, slowestStart) * (1.5f - 0.5f * settings_.skill);
    }
    couldDrive_ = car->canControl;
    startDelay_ -= deltaTime;
    if (!car->canControl || startDelay_ > 0.0f || !aimPoint(app, player, car->speed, aim)) {
        stuckFor_ = 0.0f;
    } else {
        const glm::vec3 local = player.transform().inverseTransformDirection(flat(aim - position));
        pedals = steerToward(*car, glm::degrees(std::atan2(local.x, local.z)), deltaTime);
        if (!pedals.reverse && tactics() && !GameManager::Instance().rocketLeagueMode) {
            const float steer =
                wallSteer(app, player, glm::length(flat(aim - position)), car->speed);
            pedals.steer = std::clamp(pedals.steer + steer, -1.0f, 1.0f);
        }
    }
    applyTo(app, sight_.controls(), *car, pedals);
    return pedals;
}

Pedals DrivingBot::steerToward(const engine::VehicleController& car, float angle, float deltaTime) {
    Pedals pedals;
    const float steer = std::clamp(angle / fullSteerAngle, -1.0f, 1.0f);
    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= deltaTime;
        pedals.reverse = true;
        pedals.steer = -steer;
        return pedals;
    }
    // Slow for sharp turns, or the car circles its target at full speed.
    const bool sharpTurn = std::abs(angle) > sharpTurnAngle && car.speed > turningSpeed;
    pedals.throttle = !sharpTurn;
    pedals.brake = sharpTurn;
    pedals.steer = steer;
    stuckFor_ = car.speed < stuckSpeed ? stuckFor_ + deltaTime : 0.0f;
    circlingFor_ = std::abs(angle) > circlingAngle ? circlingFor_ + deltaTime : 0.0f;
    // Two cars chasing each other at full lock can orbit for minutes with the aim just inside
    // the circling angle; a long sharp turn that never straightens out is an orbit too.
    orbitingFor_ = std::abs(angle) > sharpTurnAngle ? orbitingFor_ + deltaTime : 0.0f;
    if (stuckFor_ > stuckTime || circlingFor_ > circlingTime || orbitingFor_ > orbitTime) {
        stuckFor_ = 0.0f;
        circlingFor_ = 0.0f;
        orbitingFor_ = 0.0f;
        reverseLeft_ = reverseTime;
    }
    return pedals;
}

namespace {

void hold(const engine::Ref<engine::DriveButton>& button, bool held) {
    if (engine::DriveButton* target = button.get()) {
        held ? target->press() : target->release();
    }
}

// Through the on-screen controls when the scene has them for this car, as a player would: the
// accelerate and brake buttons (held brake backs up once stopped) and the chosen steering type.
// `controls` are the scene's driving controls, if any.
void applyTo(engine::App& app, engine::MobileDriveInput* controls, engine::VehicleController& car,
             const Pedals& pedals) {
    if (controls == nullptr || controls->target() != &car) {
        car.throttleInput = pedals.reverse ? -1.0f : (pedals.throttle ? 1.0f : 0.0f);
        car.brakeInput = pedals.brake ? 0.6f : 0.0f;
        car.steerInput = pedals.steer;
        return;
    }
    hold(controls->accelerateButton, pedals.throttle);
    hold(controls->brakeButton, pedals.brake || pedals.reverse);
    switch (app.service<engine::VehicleSettings>().mobileControl) {
        case engine::MobileControl::Buttons:
            hold(controls->leftButton, pedals.steer < -buttonSteer);
            hold(controls->rightButton, pedals.steer > buttonSteer);
            break;
        case engine::MobileControl::SteeringWheel:
            if (engine::SteeringWheel* wheel = controls->wheel.get()) {
                wheel->turnTo(pedals.steer);
            }
            break;
        case engine::MobileControl::Tilt:
            // Tilted from the rest pose (flat, screen up) by the share of full steering.
            app.require<engine::Input>().setAcceleration({pedals.steer / tiltGain, 0.0f, -1.0f});
            break;
    }
}

}  // namespace

}  // namespace play
