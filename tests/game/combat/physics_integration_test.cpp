/*
 * Lets the simulation itself produce the contacts: an AI driver or throttle input moves a car
 * until it hits another car, a barrier or a trigger strip. The moment of a hit depends on the
 * drive, so the tests run frames until a recorder or the health shows it and give up after a time
 * limit. Damage that depends on speed is worked out from the speeds recorded at the contacts.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "game/combat/barrierDamage.h"
#include "game/combat/spikeshandler.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;

// Notes the reported speed of one car each time it starts touching this object's car.
class ContactRecorder : public engine::Behaviour<ContactRecorder> {
public:
    static void describe(engine::TypeBuilder<ContactRecorder>& type) {
        type.name("ContactRecorder");
    }

    // The speed is read inside the callback, because the hit changes it and a reading after the
    // frame could differ from the one at contact.
    void onCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject == watched.get()) {
            speeds.push_back(
                collision.gameObject->getComponent<engine::VehicleController>()->speed);
        }
    }

    engine::Ref<engine::GameObject> watched;
    std::vector<float> speeds;
};

class PhysicsIntegrationTest : public CombatTest {
protected:
    // Runs frames until `done` holds, for at most `limit` seconds of play.
    template <class Done>
    bool runUntil(Done done, float limit) {
        // The condition is tested after each frame, never before the first, so at least one frame
        // runs for a positive limit. False means that the time ran out.
        for (float elapsed = 0.0f; elapsed < limit; elapsed += frameStep) {
            frames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    engine::GameObject& wall(const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject& object = make("wall");
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().size = size;
        return object;
    }
};

TEST_F(PhysicsIntegrationTest, EnemyDriverRammingThePlayerDealsItsSpeedShareOfTheRate) {
    play();
    engine::GameObject& rammer = enemy(0, 0);
    // A top speed it cannot reach on the way, so the hit is a share of the full rate.
    drive(rammer).maxSpeed = 150.0f;
    rammer.addComponent<engine::AIDriver>().target = playerCar();
    auto& recorder = playerCar().addComponent<ContactRecorder>();
    recorder.watched = rammer;
    ASSERT_TRUE(runUntil([&] { return !recorder.speeds.empty(); }, 15.0f))
        << "the enemy never reached the player";

    // Contacts are summed because there may be more than one by the end of the frame. With a top
    // speed of 150, a contact at 75 costs half of enemyRate, and one at 3 or less costs nothing.
    float expected = 100.0f;
    for (float speed : recorder.speeds) {
        expected -= speed > 3.0f ? speed / drive(rammer).maxSpeed * enemyRate : 0.0f;
    }
    EXPECT_GT(recorder.speeds.front(), 40.0f) << "rammed at speed";
    EXPECT_LT(recorder.speeds.front(), 150.0f);
    EXPECT_NEAR(health(playerCar()).currentHealth, expected, 1e-3f);
    EXPECT_EQ(health(rammer).currentHealth, 100.0f) << "the player's car stood still";
}

TEST_F(PhysicsIntegrationTest, BarrierCostsOncePerCollisionNotWhileTheCarPushesOnIt) {
    play();
    // The collider is solid, so a car under throttle stays pressed against it. Its near face is at
    // z 13.5, half the depth in front of the centre.
    wall({0, 1, 14}, {12, 2, 1}).addComponent<barrierDamage>();
    drive(playerCar()).throttleInput = 1.0f;
    ASSERT_TRUE(runUntil([&] { return health(playerCar()).currentHealth < 100.0f; }, 6.0f));
    seconds(3.0f);
    EXPECT_EQ(health(playerCar()).currentHealth, 95.0f)
        << "pushing on the barrier costs nothing more";

    drive(playerCar()).throttleInput = 0.0f;
    drive(playerCar()).reverseInput = 1.0f;
    // Backing away ends the contact. Without this the next push would belong to the same collision
    // and the health would stay at 95.
    seconds(1.5f);
    drive(playerCar()).reverseInput = 0.0f;
    drive(playerCar()).throttleInput = 1.0f;
    ASSERT_TRUE(runUntil([&] { return health(playerCar()).currentHealth < 95.0f; }, 6.0f));
    seconds(1.0f);
    EXPECT_EQ(health(playerCar()).currentHealth, 90.0f) << "a new collision costs again";
}

TEST_F(PhysicsIntegrationTest, CarDrivenOntoSpikesStopsDead) {
    gameControler& level = play();
    engine::GameObject& strip = make("spikes");
    strip.transform().setPosition({0, 0.5f, 12});
    auto& volume = strip.addComponent<engine::BoxCollider>();
    volume.size = {8, 1, 2};
    // A trigger does not block the car, so a stop here cannot come from running into something
    // solid. The strip reaches from z 11 to 13.
    volume.isTrigger = true;
    strip.addComponent<spikeshandler>();
    drive(playerCar()).throttleInput = 1.0f;
    ASSERT_TRUE(runUntil([&] { return health(playerCar()).currentHealth <= 0.0f; }, 6.0f));
    const glm::vec3 stoppedAt = playerCar().transform().position();
    EXPECT_GT(stoppedAt.z, 5.0f) << "the car was on its way";
    // The test leaves the throttle at full, so for this second the car has to stay put against its
    // input.
    seconds(1.0f);
    EXPECT_LT(glm::length(playerCar().transform().position() - stoppedAt), 0.05f);
    EXPECT_LT(glm::length(playerCar().getComponent<engine::Rigidbody>()->velocity()), 0.05f);
    EXPECT_TRUE(level.gameOver);
}

}  // namespace
