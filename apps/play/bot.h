#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "apps/play/bot_sight.h"
#include "engine/core/app.h"
#include "engine/core/random.h"

namespace engine {
class VehicleController;
}

namespace play {

// What the bot asks of the car in one frame: pedals held and the share of full steering.
struct Pedals {
    bool throttle = false;
    bool brake = false;
    bool reverse = false;
    float steer = 0.0f;  // -1 .. 1
};

// How well the bot plays and the seed of its small variations (reaction time, aim).
struct BotSettings {
    float skill = 1.0f;  // 0 (a beginner) .. 1 (a good player)
    uint64_t seed = 1;
};

// Drives the player's car the way a person would: through the on-screen controls (the held
// accelerate and brake buttons and the chosen steering type: buttons, wheel or tilt), once per
// frame; without them (a scene built in code) through the car controller's inputs.
//
// In the car modes it hunts the nearest active enemy car (tagged "Enemy", with a vehicle
// controller) and rams it at speed with its nose into the enemy's side or back, swinging wide
// of a head-on meeting; it steers around barriers, fire and spikes and away from walls seen by
// ray casts; it fetches a health pickup when hurt and a power-up when one is close. In football
// it gets behind the ball and pushes it toward the AI's goal (tagged "enemyPool"). When the car
// is held up (slower than walking pace for a while, as after a ram) it backs off, swinging its
// nose toward the aim, and charges again. On a mission level with a route (the children of an
// object named "botRoute", in order, round and round) it drives from one marker to the next.
//
// Skill scales how quickly it reacts and how true it aims, and below 0.5 it drops the tactics
// (the attack angle, avoidance, pickups). The seed varies reaction time and aim a little, so
// runs over seeds differ; the same seed gives the same run.
class DrivingBot {
public:
    bool enabled = false;

    void configure(const BotSettings& settings);

    // Sets the inputs for the coming frame and gives what it applied; does nothing (and gives
    // nothing) when switched off or without a level or a player car.
    std::optional<Pedals> drive(engine::App& app, float deltaTime);
    // Applies recorded `pedals` to the player's current car the way `drive` applies its own;
    // false when there is no car to drive.
    bool replay(engine::App& app, const Pedals& pedals);

private:
    bool aimPoint(engine::App& app, engine::GameObject& player, float speed, glm::vec3& aim);
    bool huntPoint(engine::GameObject& player, float speed, glm::vec3& aim) const;
    bool pickupPoint(engine::GameObject& player, glm::vec3& aim) const;
    bool nextRouteMarker(const glm::vec3& from, glm::vec3& aim);
    glm::vec3 aroundHazards(const glm::vec3& from, const glm::vec3& aim) const;
    float wallSteer(engine::App& app, engine::GameObject& player, float aimDistance,
                    float speed) const;
    Pedals steerToward(const engine::VehicleController& car, float angle, float deltaTime);
    void vary(float deltaTime);
    bool tactics() const { return settings_.skill >= 0.5f; }

    BotSettings settings_;
    engine::Random random_{1};
    BotSight sight_;
    size_t routeIndex_ = 0;
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float circlingFor_ = 0.0f;
    float orbitingFor_ = 0.0f;
    // Reaction: the aim is chosen again only every so often, and held between.
    float reactionLeft_ = 0.0f;
    float reactionTime_ = 0.1f;
    glm::vec3 heldAim_{0.0f};
    bool hasAim_ = false;
    // A person's start: a moment passes after the car is released (a "GO") before the pedals go.
    bool couldDrive_ = false;
    float startDelay_ = 0.0f;
    // Aim error: a sideways offset drawn again every second.
    float aimErrorLeft_ = 0.0f;
    float aimError_ = 0.0f;
};

}  // namespace play
