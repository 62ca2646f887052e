/*
 * Checks that a lamp swaps its second material for the green one after 5 s, and that switching it
 * off or freezing the clock prevents the swap. The lamp uses the fixture's own materials and the
 * slots are compared as shared pointers, so a copy with the same name would not pass.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/changeRacingLights.h"
#include "tests/support/test_app.h"

using namespace game;

namespace {

class RaceLightsTest : public testing_support::AppTest {
protected:
    std::shared_ptr<engine::Material> material(const std::string& name) {
        auto made = std::make_shared<engine::Material>();
        made->setName(name);
        return made;
    }

    engine::GameObject& light() {
        engine::GameObject& lamp = make("light");
        // Red must stay in slot 1, the one that is swapped. The materials on either side show that
        // the others are left alone.
        lamp.addComponent<engine::Renderer>().materials = {body, red, trim};
        lamp.addComponent<changeRacingLights>().greenMat = green;
        return lamp;
    }

    const std::vector<std::shared_ptr<engine::Material>>& slots(engine::GameObject& lamp) {
        return lamp.getComponent<engine::Renderer>()->materials;
    }

    std::shared_ptr<engine::Material> body = material("body");
    std::shared_ptr<engine::Material> red = material("red");
    std::shared_ptr<engine::Material> trim = material("trim");
    std::shared_ptr<engine::Material> green = material("green");
};

TEST_F(RaceLightsTest, LampTurnsGreenAfterFiveSecondsLeavingTheOtherSlots) {
    engine::GameObject& lamp = light();
    seconds(4.9f);
    EXPECT_EQ(slots(lamp)[1], red);
    seconds(0.2f);
    EXPECT_EQ(slots(lamp), (std::vector<std::shared_ptr<engine::Material>>{body, green, trim}));
}

TEST_F(RaceLightsTest, LightSwitchedOffDuringTheWaitStaysUnlit) {
    engine::GameObject& lamp = light();
    seconds(2.0f);
    lamp.setActive(false);
    seconds(1.0f);
    lamp.setActive(true);
    // Ten seconds exceed both the 3 s left of the first wait and a whole new one of 5 s, so red
    // here means that switching on neither resumes nor restarts it.
    seconds(10.0f);
    EXPECT_EQ(slots(lamp)[1], red);
}

TEST_F(RaceLightsTest, FrozenGameKeepsTheLightWaiting) {
    engine::GameObject& lamp = light();
    // One frame with the clock running starts the lamp, so the freeze meets a wait already under
    // way.
    frames(1);
    app.time().timeScale = 0.0f;
    seconds(10.0f);
    EXPECT_EQ(slots(lamp)[1], red);
}

}  // namespace
