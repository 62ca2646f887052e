#pragma once

#include "engine/core/engine.h"

namespace game {

class carHealth;
class gameControler;

// On the root of each player car, beside its carHealth, vehicle controller and body: collision
// damage between the player's car and enemy cars, the retirement of dead enemies with the release
// of the next parked one, the player's game over and the slow-motion burst of hard hits.
class carDamageControler : public engine::Behaviour<carDamageControler> {
public:
    static void describe(engine::TypeBuilder<carDamageControler>& type);

    // Cars slower than this (km/h) neither deal damage nor die in a collision.
    static constexpr float minimumHitSpeed = 3.0f;
    static constexpr float slowMoScale = 0.2f;
    static constexpr float slowMoLength = 0.2f;  // game seconds at the slowed scale
    static constexpr float slowMoPlayerSpeed = 20.0f;
    static constexpr float slowMoEnemySpeed = 10.0f;

    void start() override;
    // A slow-motion burst still running when the car goes ends at once instead of never.
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Ends the level as lost; a second call once the loss is under way does nothing.
    void PlayerGameOver();
    // Retires an enemy car still tagged "Enemy" (retireEnemyCar); anything else is left alone.
    void deactivateEnemyAI(engine::GameObject& car);
    void checkToActivateNextAICar();
    void makeSlowMoEffect(engine::GameObject& enemyCar);
    void correctTimeScale();

    // Damage an enemy deals to this car in one collision at the enemy's top speed.
    float enemyCurrentLevelDamageRate = 0.0f;

private:
    void takeHit(const engine::GameObject& enemy, gameControler& level);
    void dealHit(const engine::GameObject& enemy, gameControler& level);
};

}  // namespace game
