#pragma once

#include "engine/core/engine.h"

namespace game {

class carHealth;

// On a trigger volume over one part of a car body, named "1" (the front) or "2", "3", "4".
// When an enemy's part volume enters, the pairing of the two names decides the damage to both
// cars. After an applied contact the volume ignores contacts for one second.
class carDamageHandler : public engine::Behaviour<carDamageHandler> {
public:
    static void describe(engine::TypeBuilder<carDamageHandler>& type);

    static constexpr float rearmDelay = 1.0f;
    static constexpr float slowMoScale = 0.2f;
    static constexpr float slowMoLength = 0.2f;
    static constexpr float slowMoPlayerSpeed = 30.0f;
    static constexpr float slowMoEnemySpeed = 60.0f;

    void start() override;
    // A slow-motion burst still running when the car goes ends at once instead of never.
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Applies one part contact; myHealth is this car's health as read before the call.
    void deductHealth(carHealth& enemyHealth, float myHealth, float enemyDamage, float myDamage);
    void onceFalse();
    void makeSlowMoEffect(carHealth& enemyHealth);
    void correctTimeScale();

    engine::Ref<carHealth> carHealthScript;
    bool once = false;

private:
    struct PartDamage {
        float toOther = 0.0f;
        float toOwn = 0.0f;
    };

    // The damage of a pairing of part names; false for a pairing that does nothing.
    bool partDamage(const std::string& own, const std::string& other, PartDamage& damage) const;
    void damageEnemy(carHealth& enemyHealth, float enemyDamage);
    void damageOwnCar(float myHealth, float myDamage);
    void wreck(carHealth& health);
};

}  // namespace game
