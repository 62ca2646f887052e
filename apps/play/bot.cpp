#include "apps/play/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "engine/vehicle/VehicleController.h"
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
constexpr float minimumLeadSpeed = 8.0f;  // m/s, so a slow start still leads the target
constexpr float maximumLead = 1.5f;       // seconds
constexpr float circlingAngle = 60.0f;    // degrees off the aim that count as circling
constexpr float circlingTime = 2.5f;      // seconds of circling before backing off
constexpr float sharpTurnAngle = 35.0f;   // degrees
constexpr float turningSpeed = 15.0f;     // km/h
constexpr float routeReach = 5.0f;        // a route marker this close counts as passed
constexpr float buttonSteer = 0.15f;      // steering share that holds a left or right button
constexpr float tiltGain = 5.0f;          // the tilt calibration's forward-axis gain

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void DrivingBot::refreshCars(engine::Scene& scene) {
    const auto& objects = scene.objects();
    const void* mark = objects.empty() ? nullptr : objects.front().get();
    if (objects.size() == scannedObjects_ && mark == sceneMark_) {
        return;
    }
    scannedObjects_ = objects.size();
    if (mark != sceneMark_) {
        // A new scene: its route, from the first marker.
        route_.clear();
        routeIndex_ = 0;
        if (const engine::GameObject* route = scene.find("botRoute")) {
            for (engine::GameObject* marker : route->children()) {
                route_.push_back(marker);
            }
        }
    }
    sceneMark_ = mark;
    cars_.clear();
    for (const auto& object : objects) {
        if (object->getComponent<engine::VehicleController>() != nullptr) {
            cars_.push_back(object.get());
        }
    }
}

// The nearest active enemy car, aimed where it will be when the bot gets there: two cars that
// chase each other's present positions only circle.
bool DrivingBot::nearestEnemy(const glm::vec3& from, float ownSpeed, glm::vec3& aim) const {
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<engine::GameObject>& candidate : cars_) {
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
        if (distance < best) {
            best = distance;
            const auto* body = object->getComponent<engine::Rigidbody>();
            const float lead =
                std::min(distance / std::max(ownSpeed / 3.6f, minimumLeadSpeed), maximumLead);
            aim = position + (body != nullptr ? flat(body->velocity()) * lead : glm::vec3(0.0f));
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool DrivingBot::nextRouteMarker(const glm::vec3& from, glm::vec3& aim) {
    for (size_t tried = 0; tried < route_.size(); ++tried) {
        const engine::GameObject* marker = route_[routeIndex_].get();
        if (marker != nullptr) {
            aim = marker->transform().position();
            if (glm::length(flat(aim - from)) > routeReach) {
                return true;
            }
        }
        routeIndex_ = (routeIndex_ + 1) % route_.size();
    }
    return false;
}

namespace {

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

bool DrivingBot::aimPoint(engine::App& app, const glm::vec3& carPosition, float speed,
                          glm::vec3& aim) {
    gameControler* level = gameControler::Instance();
    if (!GameManager::Instance().rocketLeagueMode) {
        refreshCars(app.scene());
        return route_.empty() ? nearestEnemy(carPosition, speed, aim)
                              : nextRouteMarker(carPosition, aim);
    }
    engine::GameObject* ball = level->ball.get();
    engine::GameObject* goal = app.scene().findWithTag("enemyPool");
    if (ball == nullptr || !ball->activeInHierarchy() || goal == nullptr) {
        return false;
    }
    aim = ballAim(ball->transform().position(), goal->transform().position(), carPosition);
    return true;
}

namespace {

// The player's current car, while it can be driven.
engine::VehicleController* drivenCar() {
    gameControler* level = gameControler::Instance();
    engine::GameObject* player = level != nullptr ? level->playerCar() : nullptr;
    auto* car = player != nullptr ? player->getComponent<engine::VehicleController>() : nullptr;
    return car != nullptr && player->activeInHierarchy() ? car : nullptr;
}

void applyTo(engine::App& app, engine::VehicleController& car, const Pedals& pedals);

}  // namespace

bool applyPedals(engine::App& app, const Pedals& pedals) {
    engine::VehicleController* car = drivenCar();
    if (car == nullptr) {
        return false;
    }
    applyTo(app, *car, pedals);
    return true;
}

std::optional<Pedals> DrivingBot::drive(engine::App& app, float deltaTime) {
    engine::VehicleController* car = enabled ? drivenCar() : nullptr;
    if (car == nullptr) {
        return std::nullopt;
    }
    engine::GameObject* player = &car->gameObject();
    glm::vec3 aim;
    const glm::vec3 position = player->transform().position();
    Pedals pedals;
    if (!car->canControl || !aimPoint(app, position, car->speed, aim)) {
        stuckFor_ = 0.0f;
    } else {
        const glm::vec3 local = player->transform().inverseTransformDirection(flat(aim - position));
        pedals = steerToward(*car, glm::degrees(std::atan2(local.x, local.z)), deltaTime);
    }
    applyTo(app, *car, pedals);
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
    if (stuckFor_ > stuckTime || circlingFor_ > circlingTime) {
        stuckFor_ = 0.0f;
        circlingFor_ = 0.0f;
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
void applyTo(engine::App& app, engine::VehicleController& car, const Pedals& pedals) {
    auto* controls = app.scene().findObjectOfType<engine::MobileDriveInput>();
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
            app.service<engine::Input>().setAcceleration({pedals.steer / tiltGain, 0.0f, -1.0f});
            break;
    }
}

}  // namespace

}  // namespace play
