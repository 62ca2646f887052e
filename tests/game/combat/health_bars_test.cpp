/*
 * Sets the health of cars or the rotation of the camera by hand, runs frames and reads what the
 * bar scripts made of it. The scripts do their work during frames, so each result is read only
 * after at least one has run. Every test calls play before it makes its objects, and the bars are
 * built by the test itself.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/combat/BillboardBar.h"
#include "game/combat/destDamageImage.h"
#include "game/combat/enemyHealthBar.h"
#include "game/combat/playerHealthBar.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;
using combat_testing::PlayMode;

class HealthBarsTest : public CombatTest {
protected:
    engine::Image& playerBar() {
        engine::GameObject& bar = make("playerBar");
        auto& image = bar.addComponent<engine::Image>();
        bar.addComponent<playerHealthBar>();
        return image;
    }

    // The script is handed no car directly. Its only link is the car given to make, so that
    // argument must stay.
    engine::Image& enemyBar(engine::GameObject& car) {
        engine::GameObject& bar = make("enemyBar", &car);
        auto& image = bar.addComponent<engine::Image>();
        bar.addComponent<enemyHealthBar>();
        return image;
    }
};

TEST_F(HealthBarsTest, BarsShowTheHealthShareClampedToEmptyAndFull) {
    play();
    engine::Image& player = playerBar();
    engine::Image& enemy = enemyBar(this->enemy(0, 0));
    // One level serves all three values, so the bars must also climb back: 50 gives 0.5, -10 gives
    // 0 and 150 gives 1.
    for (float value : {50.0f, -10.0f, 150.0f}) {
        SCOPED_TRACE(value);
        health(playerCar()).currentHealth = value;
        health(this->enemy(0, 0)).currentHealth = value;
        frames(1);
        const float expected = value < 0 ? 0.0f : value > 100 ? 1.0f : value / 100.0f;
        EXPECT_FLOAT_EQ(player.fillAmount(), expected);
        EXPECT_FLOAT_EQ(enemy.fillAmount(), expected);
    }
}

TEST_F(HealthBarsTest, PlayerBarKeepsItsLastFillOnceTheCarIsGone) {
    play();
    engine::Image& bar = playerBar();
    health(playerCar()).currentHealth = 30.0f;
    frames(1);
    scene().destroy(playerCar());
    frames(2);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.3f);
}

TEST_F(HealthBarsTest, BillboardFacesTheWayTheMainCameraLooksExceptInFootball) {
    for (PlayMode mode : {PlayMode::Campaign, PlayMode::Football}) {
        play({.mode = mode});
        engine::GameObject& camera = make("camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        // At a yaw of 90 degrees the camera's forward has no part along z, so a bar left at its
        // starting rotation gives a dot product of 0 and a turned one gives 1.
        camera.transform().setEulerAngles({20, 90, 0});
        engine::GameObject& bar = make("bar");
        bar.transform().setPosition({3, 2, 1});
        bar.addComponent<BillboardBar>();
        frames(2);
        const bool turned = mode != PlayMode::Football;
        EXPECT_NEAR(glm::dot(bar.transform().forward(), camera.transform().forward()),
                    turned ? 1.0f : 0.0f, 1e-4f);
        // Matching forwards alone would leave the roll free, so the up vectors are compared too.
        if (turned) {
            EXPECT_NEAR(glm::dot(bar.transform().up(), camera.transform().up()), 1.0f, 1e-4f);
        }
    }
}

TEST_F(HealthBarsTest, DamageImageRemovesItself) {
    play();
    engine::GameObject& indicator = make("indicator");
    auto& remover = indicator.addComponent<destDamageImage>();
    // The Ref turns false once the object is destroyed, whereas the plain reference could not be
    // read after the frame.
    engine::Ref<engine::GameObject> handle = indicator;
    remover.destImage();
    frames(1);
    EXPECT_FALSE(handle);
}

}  // namespace
