/*
 * Turns the keyboard state into driving input in steps: held keys become flags, flags become axes,
 * and the axes go to the Input service and on to the player's car. Single key presses take another
 * path, through a table from SDL keys to engine keys. No state is kept here between calls, so the
 * car is looked up again each time input is applied.
 */
#include "apps/desktop/keyboard_drive.h"

#include <array>
#include <utility>

#include "engine/vehicle/VehicleController.h"
#include "game/play/gameControler.h"

using namespace game;

namespace desktop {

// The array is indexed by scancode, as SDL_GetKeyboardState returns it. Scancodes stand for key
// positions, so WASD keeps its place on other keyboard layouts.
DriveKeys heldDriveKeys(const Uint8* keyboardState) {
    auto held = [keyboardState](SDL_Scancode one, SDL_Scancode other) {
        return keyboardState[one] != 0 || keyboardState[other] != 0;
    };
    DriveKeys keys;
    keys.forward = held(SDL_SCANCODE_UP, SDL_SCANCODE_W);
    keys.back = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    keys.left = held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    keys.right = held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
    keys.brake = keyboardState[SDL_SCANCODE_SPACE] != 0;
    return keys;
}

DriveAxes driveAxes(const DriveKeys& keys) {
    auto axis = [](bool negative, bool positive) {
        // Back alone gives 0 - 1 = -1, and back with forward gives 1 - 1 = 0.
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    return {axis(keys.back, keys.forward), axis(keys.left, keys.right), keys.brake ? 1.0f : 0.0f};
}

std::optional<engine::KeyCode> engineKey(SDL_Keycode key) {
    using engine::KeyCode;
    // The size must equal the number of rows: spare entries would be zero-filled and match
    // SDLK_UNKNOWN, which is 0.
    static constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 18> keys = {{
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_a, KeyCode::A},
        {SDLK_d, KeyCode::D},
        {SDLK_p, KeyCode::P},
        {SDLK_r, KeyCode::R},
        {SDLK_s, KeyCode::S},
        {SDLK_w, KeyCode::W},
    }};
    for (const auto& [sdl, code] : keys) {
        if (sdl == key) {
            return code;
        }
    }
    return std::nullopt;
}

engine::GameObject* playerCar(engine::App& app) {
    gameControler* level = gameControler::Instance();
    engine::GameObject* car = level != nullptr ? level->playerCar() : nullptr;
    if (car != nullptr) {
        // A chosen car that is inactive ends the search with null; the tag search runs only when
        // the level names no car.
        return car->activeInHierarchy() ? car : nullptr;
    }
    for (engine::GameObject* tagged : app.scene().findAllWithTag("Player")) {
        if (tagged->getComponent<engine::VehicleController>() != nullptr) {
            return tagged;
        }
    }
    return nullptr;
}

void applyDrive(engine::App& app, const DriveAxes& axes) {
    auto& input = app.require<engine::Input>();
    input.setAxis("Vertical", axes.vertical);
    input.setAxis("Horizontal", axes.horizontal);
    engine::GameObject* car = playerCar(app);
    auto* controller = car != nullptr ? car->getComponent<engine::VehicleController>() : nullptr;
    if (controller == nullptr) {
        return;
    }
    // Vertical and horizontal are read back from the Input service, while the brake has no axis
    // there and comes straight from the caller.
    controller->throttleInput = input.axis("Vertical");
    controller->steerInput = input.axis("Horizontal");
    controller->brakeInput = axes.brake;
}

}  // namespace desktop
