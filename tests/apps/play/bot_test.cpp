#include <gmock/gmock.h>

#include "apps/play/bot_sight.h"
#include "apps/play/component_kinds.h"
#include "apps/play/runner.h"
#include "engine/core/transform.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "game/football/ballHandler.h"
#include "game/play/gameControler.h"
#include "tests/apps/play/play_fixture.h"
#include "tests/support/test_app.h"

namespace play_test {
namespace {

TEST_F(PlayTest, BotWinsCampaignLevelOneOnEverySeed) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        play::RunOptions options;
        options.seed = seed;
        std::ostringstream out;
        std::ostringstream err;
        const play::RunOutcome outcome = play::runPlay(options, out, err);
        EXPECT_EQ(outcome.result, "win") << err.str() << out.str();
    }
}

// A slow bot and an enemy chasing each other at full lock used to orbit for four minutes
// without touching (level 1, seed 25, skill 0.29); the bot now backs off a turn that never
// straightens out.
TEST_F(PlayTest, ASlowBotBreaksOutOfAnOrbitWithItsEnemy) {
    play::RunOptions options;
    options.seed = 25;
    options.botSkill = 0.29f;
    options.timeout = 120.0;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(options, out, err).result, "win") << err.str() << out.str();
}

// The bot's reaction and aim vary by seed, so two seeds play a match differently.
TEST_F(PlayTest, SeedsChangeHowTheBotPlaysFootball) {
    std::string transcripts[2];
    for (int run = 0; run < 2; ++run) {
        play::RunOptions options;
        options.mode = play::PlayMode::Football;
        options.seed = static_cast<uint64_t>(run + 1);
        std::ostringstream err;
        std::ostringstream out;
        EXPECT_EQ(play::runPlay(options, out, err).exitCode, 0) << err.str();
        const std::string text = out.str();
        transcripts[run] = text.substr(text.find("level start"));
    }
    EXPECT_NE(transcripts[0], transcripts[1]);
}

// Each football difficulty is harder than the one before and still winnable: a good player beat
// "Easy" 12-0 and lost every "Normal" and "Hard" match (1 win in 45 seeds at "Normal"), since
// their AI cars were far past the speed at which a hit turns into a shot.
TEST_F(PlayTest, EveryFootballDifficultyCanBeWonAndEachIsHarder) {
    open();
    run("set-state rocketLeagueMode true\nset-state CarNumber 0\n"
        "set-key rocketModeCurrentLevel int 1\nscene 6");
    const game::gameControler& level = *game::gameControler::Instance();
    const auto topSpeed = [&](int set) {
        return level.levelEnemies[static_cast<size_t>(set)].levelSpeed;
    };
    EXPECT_LT(topSpeed(16), game::ballHandler::shotSpeed) << "the easy AI only kicks";
    EXPECT_GE(topSpeed(17), game::ballHandler::shotSpeed);
    EXPECT_LT(topSpeed(17), topSpeed(18));
    session.reset();
    for (const int difficulty : {2, 3}) {
        SCOPED_TRACE(difficulty);
        play::RunOptions options;
        options.mode = play::PlayMode::Football;
        options.difficulty = difficulty;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(play::runPlay(options, out, err).result, "win") << err.str() << out.str();
    }
}

// A 4 x 2 box at (10, 0, 0), turned 90 degrees about y: its long side runs along z.
using BotSightTest = testing_support::AppTest;

TEST_F(BotSightTest, SegmentsMeetATurnedHazardBoxWhereTheyEnterIt) {
    engine::GameObject& box = make("barrier");
    box.transform().setPosition({10.0f, 0.0f, 0.0f});
    box.transform().setRotation(engine::quatFromEuler({0.0f, 90.0f, 0.0f}));
    const play::Hazard hazard{&box, {2.0f, 1.0f}};
    struct Case {
        glm::vec3 from, to;
        std::optional<float> enters;
    };
    const Case cases[] = {
        {{0, 0, 0}, {20, 0, 0}, 0.45f},         // across its thin side: enters at x = 9
        {{10, 0, -10}, {10, 0, 10}, 0.4f},      // along its long side: enters at z = -2
        {{0, 0, 3}, {20, 0, 3}, std::nullopt},  // passes beyond its end
        {{0, 0, 0}, {5, 0, 0}, std::nullopt},   // stops short
        {{10, 0, 0}, {20, 0, 0}, 0.0f},         // starts inside
    };
    for (const Case& item : cases) {
        const std::optional<float> enters =
            play::segmentEntersHazard(hazard, item.from, item.to, 0.0f);
        ASSERT_EQ(enters.has_value(), item.enters.has_value());
        if (enters) {
            EXPECT_NEAR(*enters, *item.enters, 1e-4f);
        }
    }
    // Grown by a margin of 1, the corners stand 2 out along x and 3 along z.
    for (const glm::vec3& corner : play::hazardCorners(hazard, 1.0f)) {
        EXPECT_NEAR(std::abs(corner.x - 10.0f), 2.0f, 1e-4f);
        EXPECT_NEAR(std::abs(corner.z), 3.0f, 1e-4f);
    }
}

class Plain : public engine::Behaviour<Plain> {
public:
    static void describe(engine::TypeBuilder<Plain>& type) { type.name("Plain"); }
};
class Derived : public Plain {};
class Other : public engine::Behaviour<Other> {
public:
    static void describe(engine::TypeBuilder<Other>& type) { type.name("Other"); }
};
class Unlisted : public engine::Behaviour<Unlisted> {
public:
    static void describe(engine::TypeBuilder<Unlisted>& type) { type.name("Unlisted"); }
};

// The kinds a component is, asked twice (the second answer comes from what the first learnt),
// are the kinds a dynamic_cast finds, derived types included.
TEST_F(BotSightTest, ComponentKindsAnswerAsADynamicCastDoes) {
    engine::GameObject& object = make("holder");
    using Kinds = play::ComponentKinds<Plain, Other>;
    const struct {
        engine::Component* component;
        unsigned kinds;
    } cases[] = {
        {&object.addComponent<Plain>(), Kinds::bit<Plain>()},
        {&object.addComponent<Derived>(), Kinds::bit<Plain>()},
        {&object.addComponent<Other>(), Kinds::bit<Other>()},
        {&object.addComponent<Unlisted>(), 0u},
    };
    Kinds kinds;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& item : cases) {
            EXPECT_EQ(kinds.of(*item.component), item.kinds) << item.component->type().name;
        }
    }
}

// The driving controls the bot presses are the first enabled ones on an active object, as the
// scene's look-up finds them, however they were switched since the sight last looked.
TEST_F(BotSightTest, DrivingControlsFollowWhatIsSwitchedOnWithoutLookingAgain) {
    engine::GameObject& first = make("first");
    engine::GameObject& second = make("second");
    auto& firstControls = first.addComponent<engine::MobileDriveInput>();
    auto& secondControls = second.addComponent<engine::MobileDriveInput>();
    play::BotSight sight;
    sight.refresh(scene());
    const auto same = [&] {
        EXPECT_EQ(sight.controls(), scene().findObjectOfType<engine::MobileDriveInput>());
    };
    EXPECT_EQ(sight.controls(), &firstControls);
    first.setActive(false);
    same();
    EXPECT_EQ(sight.controls(), &secondControls);
    secondControls.setEnabled(false);
    same();
    EXPECT_EQ(sight.controls(), nullptr);
    first.setActive(true);
    same();
    EXPECT_EQ(sight.controls(), &firstControls);
}

}  // namespace
}  // namespace play_test
