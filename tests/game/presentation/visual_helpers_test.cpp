/*
 * Runs small visual components for some frames and checks the particle, line, material, image and
 * transform state they leave behind. Settings are made before the first frame, since the particle
 * scripts take their start values from the emitter. The glow and scrolling tests keep hold of the
 * shared material and check that the change lands on the renderer's own copy. The trigger tests
 * call the handlers directly with a collider, so no physics overlap has to be arranged.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/HighlighterController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/presentation/ConstantHighlighting.h"
#include "game/presentation/RotationController.h"
#include "game/presentation/UIopacityHandler.h"
#include "game/presentation/assignRotation.h"
#include "game/presentation/circleDraw.h"
#include "game/presentation/collideParticles.h"
#include "game/presentation/emissionHandler.h"
#include "game/presentation/makeChild.h"
#include "game/presentation/nofog.h"
#include "game/presentation/particleController.h"
#include "game/presentation/repeattex.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

class VisualHelpersTest : public testing_support::GameplayTest {
protected:
    // These become the full-scale values that the particle scripts return to, so they are set
    // before the first frame runs.
    engine::ParticleSystem& emitter(engine::GameObject& object) {
        auto& particles = object.addComponent<engine::ParticleSystem>();
        particles.lifetime = 2.0f;
        particles.startSize = 1.5f;
        particles.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
        return particles;
    }

    std::shared_ptr<engine::Material> material() {
        auto made = std::make_shared<engine::Material>();
        made->setName("glow");
        return made;
    }
};

TEST_F(VisualHelpersTest, ParticleScalerFollowsTheSpeedLeverSlider) {
    startGameplay();
    auto& slider = make("speed").addComponent<engine::Slider>();
    controller().carcontroler.speedSlider = slider;
    engine::GameObject& exhaust = make("exhaust");
    engine::ParticleSystem& particles = emitter(exhaust);
    auto& scaler = exhaust.addComponent<particleController>();
    scaler.minColour = {0.2f, 0.2f, 0.2f, 0.0f};
    engine::ParticleSystem& steady = emitter(make("fire"));
    // This second make() gives another object of the same name, not the one that holds the steady
    // emitter.
    make("fire").addComponent<particleControler2>();  // no emitter: nothing to scale
    steady.gameObject().addComponent<particleControler2>();

    // At the bottom of the lever the size is 0.3 of its start value, 1.5 x 0.3 = 0.45, and the
    // colour is minColour itself.
    slider.setValue(0.0f);
    frames(1);
    EXPECT_EQ(particles.lifetime, 0.0f) << "emits nothing visible";
    EXPECT_NEAR(particles.startSize, 0.45f, 1e-6f);
    EXPECT_EQ(particles.startColor, scaler.minColour);

    // The frame before left the lifetime at 0, so the scaler must work from remembered start
    // values; scaling the current ones could not get back to 2.
    slider.setValue(1.0f);
    frames(1);
    EXPECT_EQ(particles.lifetime, 2.0f);
    EXPECT_EQ(particles.startSize, 1.5f);
    EXPECT_EQ(particles.startColor, (engine::Color{1.0f, 0.5f, 0.2f, 1.0f}));

    steady.lifetime = 9.0f;
    frames(1);
    EXPECT_EQ(steady.lifetime, 2.0f) << "held at its start values";
}

TEST_F(VisualHelpersTest, CircleHasSegmentsPlusOnePointsFromTwentyDegrees) {
    engine::GameObject& ring = make("ring");
    ring.addComponent<engine::LineRenderer>();
    auto& circle = ring.addComponent<circleDraw>();
    // Four segments are 360 / 4 = 90 degrees apart, from 20 to 380. The fifth point falls on the
    // first again and closes the ring, hence one point more than segments.
    circle.segments = 4;
    circle.xradius = 2.0f;
    circle.yradius = 3.0f;
    frames(1);
    const engine::LineRenderer& line = *ring.getComponent<engine::LineRenderer>();
    ASSERT_EQ(line.positionCount(), 5);
    EXPECT_FALSE(line.useWorldSpace);
    const float degrees[] = {20.0f, 110.0f, 200.0f, 290.0f, 380.0f};
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(degrees[i]);
        EXPECT_NEAR(line.position(i).x, std::sin(a) * 2.0f, 1e-5f) << i;
        EXPECT_EQ(line.position(i).y, 0.0f);
        EXPECT_NEAR(line.position(i).z, std::cos(a) * 3.0f, 1e-5f) << i;
    }
    EXPECT_NEAR(glm::length(line.position(0) - line.position(4)), 0.0f, 1e-5f) << "closed";

    engine::GameObject& dot = make("dot");
    dot.addComponent<engine::LineRenderer>();
    // Zero segments give no usable angle step; one point must remain, and it must not be NaN.
    dot.addComponent<circleDraw>().segments = 0;
    frames(1);
    EXPECT_EQ(dot.getComponent<engine::LineRenderer>()->positionCount(), 1);
    EXPECT_FALSE(std::isnan(dot.getComponent<engine::LineRenderer>()->position(0).x));
}

TEST_F(VisualHelpersTest, BlinkingImageAndGlowAlternateUntilDeactivated) {
    engine::GameObject& warning = make("warningMsg");
    auto& image = warning.addComponent<engine::Image>();
    warning.addComponent<UIopacityHandler>().fadingValue = 0.2f;
    engine::GameObject& pickup = make("pickup");
    auto shared = material();
    pickup.addComponent<engine::Renderer>().materials = {shared};
    auto& glow = pickup.addComponent<emissionHandler>();

    seconds(0.9f);  // dim phase, fading toward 0.2; the glow came on at 0.8 s
    // The alpha may still be fading when it is read, so the test uses bounds that tell the two
    // phases apart instead of exact values.
    EXPECT_LT(image.crossFadeAlphaNow(), 0.5f);
    EXPECT_TRUE(glow.objMat->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->isKeywordEnabled("_EMISSION")) << "the renderer's own copy glows";
    seconds(0.8f);  // 1.7 s: opaque phase; glow off again at 1.6 s
    EXPECT_GT(image.crossFadeAlphaNow(), 0.7f);
    EXPECT_FALSE(glow.objMat->isKeywordEnabled("_EMISSION"));
    seconds(1.0f);  // 2.7 s: dim again; glow on since 2.4 s
    EXPECT_LT(image.crossFadeAlphaNow(), 0.45f);
    EXPECT_TRUE(glow.objMat->isKeywordEnabled("_EMISSION"));

    // Switched off while the glow is on. Coming back must not start the blinking again, so the
    // keyword is expected to stay as it was.
    pickup.setActive(false);
    pickup.setActive(true);
    seconds(3.0f);
    EXPECT_TRUE(glow.objMat->isKeywordEnabled("_EMISSION")) << "the blinking has ended";
}

TEST_F(VisualHelpersTest, NoFogCameraDrawsWithoutFogAndPutsItBack) {
    auto& settings = app.service<engine::RenderSettings>();
    settings.fog = true;
    engine::GameObject& minimap = make("minimapCam");
    auto& camera = minimap.addComponent<engine::Camera>();
    minimap.addComponent<nofog>();
    frames(1);
    // Starts as true so that the test also fails if the draw callback never runs.
    bool fogWhileDrawing = true;
    camera.render([&](engine::Camera&) { fogWhileDrawing = settings.fog; });
    EXPECT_FALSE(fogWhileDrawing);
    // The settings are one app-wide service, so fog left off would carry over into what other
    // cameras draw.
    EXPECT_TRUE(settings.fog);
}

TEST_F(VisualHelpersTest, ScrollingTextureOffsetGrowsWithTheClockUnwrapped) {
    engine::GameObject& net = make("net");
    auto shared = material();
    net.addComponent<engine::Renderer>().materials = {shared};
    net.addComponent<repeattex>().scrollSpeed = 0.5f;
    seconds(5.0f);
    const auto& own = *net.getComponent<engine::Renderer>()->material();
    // The offset is clock time times speed, about 5 x 0.5 = 2.5. It is compared with the app's own
    // clock, as the frames may not add up to exactly five seconds.
    EXPECT_NEAR(own.textureOffset("_MainTex").y, static_cast<float>(app.time().time) * 0.5f, 1e-4f);
    EXPECT_GT(own.mainTextureOffset.y, 2.0f) << "not reduced modulo 1";
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f));
}

TEST_F(VisualHelpersTest, PlatformCarriesOnlyThePlayer) {
    engine::GameObject& platform = make("platform");
    platform.addComponent<engine::BoxCollider>().isTrigger = true;
    auto& carrier = platform.addComponent<makeChild>();
    engine::GameObject& player = make("player");
    player.setTag("Player");
    player.transform().setPosition({1, 2, 3});
    auto& playerCollider = player.addComponent<engine::BoxCollider>();
    engine::GameObject& crate = make("crate");
    auto& crateCollider = crate.addComponent<engine::BoxCollider>();
    frames(1);

    carrier.onTriggerStay(playerCollider);
    carrier.onTriggerStay(crateCollider);
    EXPECT_EQ(player.parent(), &platform);
    EXPECT_EQ(crate.parent(), nullptr);
    platform.transform().setPosition({10, 0, 0});
    // Parenting keeps the world position, so the player keeps {1, 2, 3} as its offset from the
    // platform and ends at {11, 2, 3}.
    EXPECT_EQ(player.transform().position(), glm::vec3(11, 2, 3)) << "moves with the platform";

    carrier.onTriggerExit(playerCollider);
    EXPECT_EQ(player.parent(), nullptr);
    // Leaving must clear the parent without throwing the player back to its old offset.
    EXPECT_EQ(player.transform().position(), glm::vec3(11, 2, 3));
}

TEST_F(VisualHelpersTest, SpinnerRotationCopierAndOutline) {
    engine::GameObject& spinner = make("spinner");
    auto& spin = spinner.addComponent<RotationController>();
    spin.speedX = 0.0f;
    spin.speedZ = 0.0f;
    spin.speedY = 90.0f;
    engine::GameObject& pivot = make("pivot");
    // The tire itself stays unrotated; the copier has to pick up the yaw of its parent, the pivot.
    engine::GameObject& tire = make("tire", &pivot);
    engine::GameObject& copy = make("wheelModel");
    copy.addComponent<assignRotation>().tire = tire;
    engine::GameObject& ball = make("ball");
    ball.addComponent<ConstantHighlighting>();

    pivot.transform().setLocalEulerAngles({0, 25, 0});
    seconds(0.5f);
    EXPECT_NEAR(copy.transform().localEulerAngles().y, 0.0f, 1e-4f) << "no pivot before 1 s";
    seconds(1.0f);
    EXPECT_NEAR(copy.transform().localEulerAngles().y, 25.0f, 1e-3f);
    // 1.5 s at 90 degrees a second is 135. The tolerance leaves room for about one frame of
    // turning.
    EXPECT_NEAR(spinner.transform().localEulerAngles().y, 135.0f, 2.0f);

    // The test adds no outline itself; ConstantHighlighting has to create it.
    const auto* outline = ball.getComponent<engine::HighlighterController>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->constant());
    EXPECT_EQ(outline->constantColor(), (engine::Color{0, 1, 1, 1}));
}

TEST_F(VisualHelpersTest, FenceLeavingSwitchesOffTheFirstChild) {
    engine::GameObject& car = make("car");
    engine::GameObject& volume = make("sparkVolume", &car);
    volume.addComponent<engine::BoxCollider>().isTrigger = true;
    auto& sparks = volume.addComponent<collideParticles>();
    engine::GameObject& effect = make("sparks", &volume);
    engine::GameObject& fence = make("fence");
    fence.setTag("fence");
    auto& fenceCollider = fence.addComponent<engine::BoxCollider>();
    engine::GameObject& wall = make("wall");
    auto& wallCollider = wall.addComponent<engine::BoxCollider>();
    frames(1);
    // The wall goes first: after the fence the effect is already off, and a wrong reaction to the
    // wall could no longer be seen.
    sparks.onTriggerExit(wallCollider);
    EXPECT_TRUE(effect.activeSelf());
    sparks.onTriggerExit(fenceCollider);
    EXPECT_FALSE(effect.activeSelf());
}

}  // namespace
