#pragma once

#include <optional>

#include <SDL.h>

#include "engine/core/app.h"
#include "engine/input/Input.h"

namespace desktop {

// The driving keys held this frame: arrows or WASD, Space for the brake.
struct DriveKeys {
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
    bool brake = false;
};

// The axes a person sets with those keys: "Vertical" (-1 back .. 1 forward) and "Horizontal"
// (-1 left .. 1 right); opposite keys cancel. The brake is 0 or 1.
struct DriveAxes {
    float vertical = 0.0f;
    float horizontal = 0.0f;
    float brake = 0.0f;

    bool operator==(const DriveAxes&) const = default;
};

DriveKeys heldDriveKeys(const Uint8* keyboardState);
DriveAxes driveAxes(const DriveKeys& keys);

// The engine key an SDL key stands for, if the game knows it (Escape is the back key).
std::optional<engine::KeyCode> engineKey(SDL_Keycode key);

// The player's car: the level controller's chosen car, else an active object tagged "Player"
// with a vehicle controller; null when there is none or it is inactive.
engine::GameObject* playerCar(engine::App& app);

// Publishes the axes on the Input service and drives the player's car with them the way its
// touch controls would: throttle from "Vertical" (negative backs up), steering from
// "Horizontal", the brake as held.
void applyDrive(engine::App& app, const DriveAxes& axes);

}  // namespace desktop
