#pragma once

#include "engine/core/engine.h"

namespace game {

class gameControler;

// A power-up pickup on the track. When the player's car drives through it: the pickup sound, its
// power (mud, ice or health), the flashing outline on the player's car, and the pickup is gone.
class powerUpScript : public engine::Behaviour<powerUpScript> {
public:
    enum class powerType { slowDown = 0, slip = 1, health = 2 };

    static void describe(engine::TypeBuilder<powerUpScript>& type);

    static constexpr float healthGain = 30.0f;
    static constexpr float healthCap = 100.0f;

    void onTriggerEnter(engine::Collider& other) override;

    powerType powers = powerType::slowDown;

private:
    void applyPower(gameControler& level);
    void addHealth(gameControler& level);
    void startTimedPower(gameControler& level, const char* power, int groundMaterial,
                         const char* logLine);
};

}  // namespace game
