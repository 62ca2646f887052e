/*
 * Plays tweens on objects and checks where they end up and how often their completion method runs.
 * Each test fills a TweenOptions, hands it to moveTo or rotateTo, then steps time with frames() or
 * seconds(), where 60 frames make one second. Completion is a call by method name to a component
 * of the tweened object, so the fixture puts a counting Arrival on mover and the tests read its
 * count.
 */
#include <cmath>
#include <string>

#include "engine/tween/Tweener.h"
#include "tests/support/test_app.h"

namespace {

using engine::TweenOptions;

// Counts the completion calls it receives.
class Arrival : public engine::Behaviour<Arrival> {
public:
    static void describe(engine::TypeBuilder<Arrival>& type) {
        type.name("Arrival").method("arrived", &Arrival::arrived);
    }
    void arrived() { ++count; }
    int count = 0;
};

class TweenTest : public testing_support::AppTest {
protected:
    // Must stay declared above arrival, whose initialiser adds a component to this object.
    engine::GameObject& mover = make("mover");
    Arrival& arrival = mover.addComponent<Arrival>();

    float x() const { return mover.transform().position().x; }
};

TEST_F(TweenTest, ReachesItsTargetAtTheDurationWithItsEaseAndCompletesOnce) {
    TweenOptions options;
    options.target = {10.0f, 0.0f, 0.0f};
    options.duration = 1.0f;
    options.ease = engine::EaseType::easeInQuad;
    options.onComplete = "arrived";
    engine::tween::moveTo(mover, options);

    // Half of the one second, and easeInQuad squares the progress: 0.5 * 0.5 * 10 = 2.5, where an
    // even pace would give 5.
    frames(30);
    EXPECT_NEAR(x(), 2.5f, 1e-3f);  // a quarter of the way at half time
    EXPECT_TRUE(engine::tween::isTweening(mover));
    frames(30);
    EXPECT_EQ(x(), 10.0f);
    EXPECT_EQ(arrival.count, 1);
    EXPECT_FALSE(engine::tween::isTweening(mover));
    // Another full second shows that a finished tween does not call its method again.
    frames(60);
    EXPECT_EQ(arrival.count, 1);
}

TEST_F(TweenTest, FrozenAtTimeScaleZeroUnlessItCountsRealTime) {
    auto& clock = make("clock");
    TweenOptions options;
    options.target = {10.0f, 0.0f, 0.0f};
    options.onComplete = "arrived";
    engine::tween::moveTo(mover, options);
    options.ignoreTimeScale = true;
    // clock carries no Arrival, so a leftover method name would be reported as an error there.
    options.onComplete.clear();
    engine::tween::moveTo(clock, options);

    frames(30);
    app.time().timeScale = 0.0f;
    frames(120);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    EXPECT_EQ(arrival.count, 0);
    EXPECT_EQ(clock.transform().position().x, 10.0f);
}

TEST_F(TweenTest, DrivesOnlyTheChosenAxesAfterTheDelayInLocalSpace) {
    auto& parent = make("platform");
    parent.transform().setPosition({100.0f, 0.0f, 0.0f});
    mover.setParent(&parent, false);
    mover.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
    TweenOptions options;
    options.target = {2.0f, 5.0f, 7.0f};
    options.axes = {true, false, true};
    options.delay = 0.5f;
    options.local = true;
    engine::tween::moveTo(mover, options);

    // 29 frames stop just short of the 0.5 s delay; 61 more make 90, the delay plus the default
    // second of movement.
    frames(29);
    EXPECT_EQ(mover.transform().localPosition(), glm::vec3(0.0f, 3.0f, 0.0f));
    frames(61);
    EXPECT_EQ(mover.transform().localPosition(), glm::vec3(2.0f, 3.0f, 7.0f));
}

TEST_F(TweenTest, PingPongReturnsAndSpeedSetsTheDurationOfLongTurns) {
    TweenOptions there;
    there.target = {10.0f, 0.0f, 0.0f};
    there.loop = engine::LoopType::pingPong;
    there.onComplete = "arrived";
    engine::tween::moveTo(mover, there);
    TweenOptions spin;
    spin.target = {0.0f, 0.0f, -1080.0f};
    spin.axes = {false, false, true};
    spin.speed = 45.0f;  // 1080 degrees: 24 s
    spin.loop = engine::LoopType::loop;
    engine::tween::rotateTo(mover, spin);

    // One second out and half a second back leaves x at 5.
    seconds(1.5f);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);  // on the way back
    seconds(0.5f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
    seconds(10.0f);  // 12 s into the spin: -540 degrees
    // -540 degrees is a turn and a half, which reads back as 180.
    EXPECT_NEAR(mover.transform().eulerAngles().z, 180.0f, 1e-2f);
    EXPECT_EQ(arrival.count, 0);
}

TEST_F(TweenTest, EndsWithItsObjectAndReportsAMissingCompletionMethod) {
    auto& doomed = make("doomed");
    TweenOptions options;
    options.target = {10.0f, 0.0f, 0.0f};
    engine::tween::moveTo(doomed, options);
    scene().destroy(doomed);
    options.duration = 0.1f;
    options.onComplete = "vanish";
    engine::tween::moveTo(mover, options);
    // Ten frames outlast the 0.1 s tween but not the default second of doomed's, so a count of
    // zero proves that one went with its object.
    frames(10);
    EXPECT_EQ(app.service<engine::Tweener>().count(), 0u);
    EXPECT_TRUE(app.log().contains(
        "Tween on mover: no component of mover has the completion method \"vanish\""));
}

}  // namespace
