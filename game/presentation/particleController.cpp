/*
 * Drives a particle emitter between a reduced look and its original one. readStartValues()
 * captures the originals, and scale() interpolates from those rather than from the emitter's
 * current values, so calling it every frame does not compound. particleController takes its
 * setting from the level's slider.
 */
#include "game/presentation/particleController.h"

#include "game/play/gameControler.h"

namespace game {

void ParticleScaler::readStartValues(engine::Component& owner) {
    m_System = owner.gameObject().getComponent<engine::ParticleSystem>();
    if (const engine::ParticleSystem* emitter = m_System.get()) {
        m_OriginalLifetime = emitter->lifetime;
        m_OriginalStartSize = emitter->startSize;
        m_OriginalStartColor = emitter->startColor;
    }
}

void ParticleScaler::scale(float setting) {
    engine::ParticleSystem* emitter = m_System.get();
    if (emitter == nullptr) {
        return;
    }
    // Setting 0.5 halves the lifetime, while a start size of 2 becomes 1.3, midway between 0.6 and
    // 2. Settings outside 0 to 1 act as the nearer end.
    emitter->lifetime = lerpClamped(0.0f, m_OriginalLifetime, setting);
    emitter->startSize = lerpClamped(0.3f * m_OriginalStartSize, m_OriginalStartSize, setting);
    emitter->startColor = lerpClamped(minColour, m_OriginalStartColor, setting);
}

void particleController::describe(engine::TypeBuilder<particleController>& type) {
    type.name("particleController");
    describeFields(type);
}

void particleController::update() {
    const gameControler* level = gameControler::Instance();
    const engine::Slider* slider =
        level != nullptr ? level->carcontroler.speedSlider.get() : nullptr;
    // Either the controller or its slider may be absent; the emitter then keeps its last values.
    if (slider == nullptr) {
        noSlider_.warn(*this, "no level controller speed slider to follow");
        return;
    }
    scale(slider->value());
}

void particleControler2::describe(engine::TypeBuilder<particleControler2>& type) {
    type.name("particleControler2");
    describeFields(type);
}

}  // namespace game
