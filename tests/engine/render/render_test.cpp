/*
 * Checks particle counts, per-renderer material copies, the choice of main camera and outline
 * removal by building small scenes and stepping them with frames(). The expected counts rest on a
 * fixed step: at ten particles a second, 30 frames yield five, so 60 frames make one second. Tests
 * that must act between two phases of a frame hang callbacks on a FrameProbe, call frames(1) and
 * then look at what is left.
 */
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/HighlighterController.h"
#include "engine/render/OutlineHighlighter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/test_app.h"

namespace {

using engine::Color;

// Runs a callback in its update and another in its lateUpdate, to act inside a frame.
class FrameProbe : public engine::Behaviour<FrameProbe> {
public:
    static void describe(engine::TypeBuilder<FrameProbe>& type) { type.name("FrameProbe"); }
    void update() override {
        if (onUpdate) {
            // The callback is moved out before it is called, so it runs once and not again in
            // later frames. A callback may therefore store a new one in the same field without
            // destroying itself while it runs.
            std::exchange(onUpdate, {})();
        }
    }
    void lateUpdate() override {
        if (onLateUpdate) {
            std::exchange(onLateUpdate, {})();
        }
    }
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
};

class RenderTest : public testing_support::AppTest {};

TEST_F(RenderTest, ParticleCountRisesWhilePlayingAndRunsOutAfterStop) {
    auto& particles = make("fire").addComponent<engine::ParticleSystem>();
    particles.emissionRate = 10.0f;
    particles.lifetime = 1.0f;
    EXPECT_TRUE(particles.isPlaying());  // plays on awake
    frames(30);
    EXPECT_EQ(particles.particleCount(), 5);
    // Two seconds have passed by the end of this step: 20 particles were emitted and the first 10
    // have outlived their one second.
    frames(90);
    EXPECT_EQ(particles.particleCount(), 10);  // steady: rate times lifetime

    particles.stop();
    EXPECT_FALSE(particles.isPlaying());
    // Stopping ends emission but leaves living particles to age out: half a second later the five
    // youngest remain, and after a full second none.
    frames(30);
    EXPECT_EQ(particles.particleCount(), 5);
    frames(30);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isAlive());
}

TEST_F(RenderTest, ParticleEmissionEndsWithDurationFreezesAtTimeScaleZeroAndNeedsLifetime) {
    auto& once = make("burst").addComponent<engine::ParticleSystem>();
    once.loop = false;
    // Half a second at ten a second gives five particles. Their five-second lifetime outlasts the
    // one second stepped below, so none has expired when they are counted.
    once.duration = 0.5f;
    once.emissionRate = 10.0f;
    once.lifetime = 5.0f;
    auto& dead = make("dead").addComponent<engine::ParticleSystem>();
    dead.lifetime = 0.0f;
    frames(60);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.particleCount(), 5);
    EXPECT_EQ(dead.particleCount(), 0);

    app.time().timeScale = 0.0f;
    // At normal speed 600 frames are ten seconds, twice the lifetime, so five survivors show that
    // ageing stopped too.
    frames(600);
    EXPECT_EQ(once.particleCount(), 5);
}

TEST_F(RenderTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<engine::Material>();
    shared->setName("ground");
    auto& first = make("a").addComponent<engine::Renderer>();
    auto& second = make("b").addComponent<engine::Renderer>();
    first.setMaterial(shared);
    second.setMaterial(shared);

    first.material()->enableKeyword("_EMISSION");
    // The copy is made once: a second call must return the same object, or the keyword set above
    // would be lost.
    EXPECT_EQ(first.material(), first.material());
    EXPECT_EQ(first.material()->name(), "ground (Instance)");
    EXPECT_FALSE(shared->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(second.sharedMaterial(), shared);

    auto& bare = make("bare").addComponent<engine::Renderer>();
    EXPECT_THROW(bare.material(), engine::Error);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto& untagged = make("minimap").addComponent<engine::Camera>();
    auto& first = make("first").addComponent<engine::Camera>();
    auto& second = make("second").addComponent<engine::Camera>();
    first.gameObject().setTag("MainCamera");
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &second);
    scene().destroy(second.gameObject());
    frames(1);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The untagged camera was enabled all along and only the tag made it count.
    untagged.gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), &untagged);
}

TEST_F(RenderTest, OutlineRemovalTakesEffectOnlyAtTheEndOfTheFrame) {
    auto& car = make("car");
    auto& highlighter = app.service<engine::OutlineHighlighter>();
    auto& outline = highlighter.flash(car, Color{0, 0, 1, 1}, Color{0, 1, 1, 1}, 2.0f);
    EXPECT_EQ(outline.currentColor(), (Color{0, 0, 1, 1}));
    auto& probe = make("probe").addComponent<FrameProbe>();
    std::vector<bool> seen;

    probe.onUpdate = [&] { highlighter.remove(car); };
    // Samples later in the same frame as the removal: the outline must still be there, and be gone
    // only once frames(1) returns.
    probe.onLateUpdate = [&] { seen.push_back(highlighter.isOutlined(car)); };
    frames(1);
    seen.push_back(highlighter.isOutlined(car));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(car.getComponent<engine::HighlighterController>(), nullptr);
}

TEST_F(RenderTest, SwitchingOnAgainBeforeTheFrameEndsKeepsTheOutline) {
    auto& outline = make("car").addComponent<engine::HighlighterController>();
    outline.constantOn(Color{0, 1, 1, 1});
    auto& probe = make("probe").addComponent<FrameProbe>();
    probe.onUpdate = [&] {
        // Both calls fall in one update, so the end of the frame must find the outline wanted
        // again. The checks below use the same reference, which stays valid only if the component
        // was not removed.
        outline.off();
        outline.constantOn(Color{1, 0, 0, 1});
    };
    frames(1);
    EXPECT_TRUE(outline.constant());
    EXPECT_EQ(outline.currentColor(), (Color{1, 0, 0, 1}));
}

}  // namespace
