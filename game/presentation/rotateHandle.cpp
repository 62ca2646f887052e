/*
 * Turns a pointer drag into a lever angle and that angle into a slider value. onPointerDrag
 * applies the turn to the transform, reads the resulting angle back, limits it with clampLever and
 * writes it again, so the transform itself holds the lever's state between drags.
 */
#include "game/presentation/rotateHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "game/play/gameControler.h"

namespace game {
namespace {

constexpr float degreesPerRadian = 57.29578f;

// How far `degrees` lies from `end`, the short way round the circle.
float circleDistance(float degrees, float end) {
    // For 10 and 340 degrees the plain difference is 330, so the short way is 30.
    const float apart = std::fmod(std::abs(degrees - end), 360.0f);
    return std::min(apart, 360.0f - apart);
}

}  // namespace

void rotateHandle::describe(engine::TypeBuilder<rotateHandle>& type) {
    type.name("rotateHandle").field("rotSpeed", &rotateHandle::rotSpeed);
}

float rotateHandle::clampLever(float degrees) {
    if (degrees >= lowest && degrees <= highest) {
        return degrees;
    }
    // A reading of 10 lies 95 from 275 and 30 from 340, so it becomes 340; a tie goes to 275.
    return circleDistance(degrees, lowest) <= circleDistance(degrees, highest) ? lowest : highest;
}

void rotateHandle::onPointerDrag(const engine::PointerEvent& /*event*/) {
    const float turn = app().require<engine::Input>().axis("Mouse Y") * rotSpeed * degreesPerRadian;
    transform().rotate(glm::vec3(1, 0, 0), turn, engine::Space::Self);
    const float lever = clampLever(transform().localEulerAngles().x);
    transform().setLocalEulerAngles({lever, 0.0f, 0.0f});
    gameControler* level = gameControler::Instance();
    engine::Slider* slider = level != nullptr ? level->carcontroler.speedSlider.get() : nullptr;
    if (slider == nullptr) {
        noSlider_.warn(*this, "no level controller speed slider to set");
        return;
    }
    // The lever has already moved by now, with or without a slider. At 307.5 degrees this gives
    // 32.5 / 65 = 0.5.
    slider->setValue((lever - lowest) / (highest - lowest));
}

}  // namespace game
