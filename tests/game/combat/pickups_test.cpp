/*
 * Hands colliders of the player's car or of an enemy to the pickups' triggers and checks the
 * health, timed power, ground material and sound that follow. A taken pickup is switched off, not
 * destroyed, so its script and object can still be read afterwards. Tests of powerUpScript start
 * through playWithOutline, which gives the car the handleHighlighter behind its flashing; the
 * boost pickups need only play.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/HighlighterController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/combat/AddNosValue.h"
#include "game/combat/addbikeNos.h"
#include "game/combat/powerUpScript.h"
#include "game/presentation/handleHighlighter.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;
using combat_testing::PlayMode;
using Power = powerUpScript::powerType;

class PickupsTest : public CombatTest {
protected:
    gameControler& playWithOutline(const combat_testing::GameplayOptions& chosen = {}) {
        gameControler& level = play(chosen);
        playerCar().addComponent<handleHighlighter>();
        return level;
    }

    powerUpScript& pickup(Power power) {
        auto& script = make("pickup").addComponent<powerUpScript>();
        script.powers = power;
        return script;
    }

    engine::Collider& playerBody() { return *playerCar().getComponent<engine::Collider>(); }
    // Flashing is judged by whether the car has a HighlighterController at all, not by the state
    // of that component.
    bool flashing() { return playerCar().getComponent<engine::HighlighterController>() != nullptr; }
};

TEST_F(PickupsTest, HealthAddsThirtyUpToAFixedHundred) {
    struct Case {
        float before;
        float maxHealth;
        float after;
    };
    // The cap is 100 whatever maxHealth says: 85 + 30 is cut to 100, but 60 + 30 gives 90 although
    // maxHealth is 80. Health below zero is not raised to zero first, so -10 becomes 20.
    for (const Case& c : {Case{85, 100, 100}, Case{50, 100, 80}, Case{100, 100, 100},
                          Case{0, 100, 30}, Case{-10, 100, 20}, Case{60, 80, 90}}) {
        SCOPED_TRACE(c.before);
        playWithOutline();
        health(playerCar()).maxHealth = c.maxHealth;
        health(playerCar()).currentHealth = c.before;
        powerUpScript& script = pickup(Power::health);
        script.onTriggerEnter(playerBody());
        EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, c.after);
        EXPECT_TRUE(controller().powerUpSound->isPlaying());
        EXPECT_FALSE(script.gameObject().activeSelf());
        EXPECT_FALSE(controller().powerInUse) << "health starts no timed power";
    }
}

// A refill starts no timed power, so nothing would ever end it: the car flashed for the rest of
// the level, and the pickup stayed pending, so no pickup came again. Now the next one comes 30 s
// after it, as after a timed power.
TEST_F(PickupsTest, AfterAHealthPickupTheCarDoesNotFlashAndTheNextPickupComes) {
    gameControler& level = playWithOutline({.level = 4});
    // The wait for a pickup is 30 s, so 30.1 s is just enough for the first one to appear and be
    // marked as pending in gennextpower.
    seconds(30.1f);
    ASSERT_NE(scene().find("pickup"), nullptr);
    EXPECT_TRUE(GameManager::Instance().gennextpower);
    // The name differs from that of spawned pickups, so neither the search nor the count below can
    // mistake this one for them.
    auto& refill = make("refill").addComponent<powerUpScript>();
    refill.powers = Power::health;
    refill.onTriggerEnter(playerBody());
    scene().find("pickup")->setActive(false);  // the spawned one stays on the track
    EXPECT_FALSE(flashing());
    EXPECT_FALSE(GameManager::Instance().gennextpower);
    seconds(30.1f);
    // The first spawned pickup is still in the scene but inactive, so only active ones are counted
    // and the single hit must be the new one.
    int out = 0;
    for (const auto& object : scene().objects()) {
        out += object->name() == "pickup" && object->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(level.powerInUse);
}

TEST_F(PickupsTest, IceAndMudStartTheirTimedPowerOnTheModesGround) {
    struct Case {
        PlayMode mode;
        Power power;
        const char* name;
        size_t material;
        size_t mesh;
        const char* line;
    };
    // The two numbers index groundMats and groundMeshes. Ice takes material 1 and mud material 2,
    // while at level 3 the mesh is 2 in Campaign and 15 in Free.
    for (const Case& c : {Case{PlayMode::Campaign, Power::slip, "slip", 1, 2, "ice"},
                          Case{PlayMode::Campaign, Power::slowDown, "slowdown", 2, 2, "mud"},
                          Case{PlayMode::Free, Power::slip, "slip", 1, 15, "ice"}}) {
        SCOPED_TRACE(c.name);
        gameControler& level = playWithOutline({.mode = c.mode, .level = 3});
        pickup(c.power).onTriggerEnter(playerBody());
        EXPECT_EQ(GameManager::Instance().power, c.name);
        EXPECT_TRUE(level.powerInUse);
        EXPECT_EQ(level.groundMeshes[c.mesh]->sharedMaterial(), level.groundMats[c.material]);
        EXPECT_TRUE(app.log().contains(c.line));
        EXPECT_TRUE(flashing());
    }
    // This is read after the loop, so it checks only the state left by the last case, which is
    // ice.
    EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 3);
}

TEST_F(PickupsTest, OnlyThePlayersCarTakesAPickupAndOnlyOnce) {
    gameControler& level = playWithOutline();
    powerUpScript& script = pickup(Power::slowDown);
    script.onTriggerEnter(*enemy(0, 0).getComponent<engine::Collider>());
    EXPECT_TRUE(script.gameObject().activeSelf());
    EXPECT_FALSE(level.powerUpSound->isPlaying());

    health(playerCar()).currentHealth = 10.0f;
    powerUpScript& refill = pickup(Power::health);
    // The part has no player tag of its own, so it must be recognised through the car it belongs
    // to. Taking the refill once gives 10 + 30 = 40; taking it twice would give 70.
    engine::BoxCollider& volume = part(playerCar(), "1", "Untagged");
    refill.onTriggerEnter(volume);
    refill.onTriggerEnter(playerBody());
    EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, 40.0f)
        << "a part of the car counts as the car; two colliders in one step take it once";
}

TEST_F(PickupsTest, BoostPickupsOnlySoundAndVanish) {
    play();
    auto& sound = make("CollectSound").addComponent<engine::AudioSource>();
    auto& nos = make("nos").addComponent<AddNosValue>();
    nos.nosvalue = 50.0f;
    auto& bikeNos = make("bikeNos").addComponent<addbikeNos>();
    // The top speed is noted before any boost is taken. With nosvalue at 50, a boost added to it
    // would show in the last check.
    const float speed = drive(playerCar()).maxSpeed;

    nos.onTriggerEnter(*enemy(0, 0).getComponent<engine::Collider>());
    EXPECT_TRUE(nos.gameObject().activeSelf());
    EXPECT_FALSE(sound.isPlaying());

    nos.onTriggerEnter(playerBody());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FALSE(nos.gameObject().activeSelf());
    // The source is silenced first, so that the next check can only pass through the bike pickup
    // and not through the sound still playing from the other.
    sound.stop();
    bikeNos.onTriggerEnter(playerBody());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FALSE(bikeNos.gameObject().activeSelf());
    EXPECT_EQ(drive(playerCar()).maxSpeed, speed);
}

}  // namespace
