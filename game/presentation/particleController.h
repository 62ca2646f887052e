#pragma once

#include "engine/core/engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// Scales the emitter on its object by a setting s in 0..1: start lifetime 0 .. its start value,
// start size 30 % .. 100 % of its start value, start colour minColour .. its start value. The
// start values are read when the component starts.
class ParticleScaler {
public:
    void readStartValues(engine::Component& owner);
    void scale(float setting);

    engine::Color minColour{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::ParticleSystem> m_System;
    float m_OriginalLifetime = 0.0f;
    float m_OriginalStartSize = 0.0f;
    engine::Color m_OriginalStartColor;

protected:
    template <class T>
    static void describeFields(engine::TypeBuilder<T>& type) {
        // Members of this base: the field type is named so they convert to members of T.
        type.template field<engine::Color>("minColour", &T::minColour)
            .template field<engine::Ref<engine::ParticleSystem>>("m_System", &T::m_System)
            .template field<float>("m_OriginalLifetime", &T::m_OriginalLifetime)
            .template field<float>("m_OriginalStartSize", &T::m_OriginalStartSize)
            .template field<engine::Color>("m_OriginalStartColor", &T::m_OriginalStartColor);
    }
};

// Particles that grow with the level controller's speed slider (the speed lever).
class particleController : public engine::Behaviour<particleController>, public ParticleScaler {
public:
    static void describe(engine::TypeBuilder<particleController>& type);

    void start() override { readStartValues(*this); }
    void update() override;

private:
    OnceLog noSlider_;
};

// The same scaler held at the top setting: every frame the emitter gets its start values back.
class particleControler2 : public engine::Behaviour<particleControler2>, public ParticleScaler {
public:
    static void describe(engine::TypeBuilder<particleControler2>& type);

    void start() override { readStartValues(*this); }
    void update() override { scale(1.0f); }
};

}  // namespace game
