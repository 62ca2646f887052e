// Long play sessions: the same scenes loaded again and again hold the same objects, hooks,
// timers and services, and memory levels off; a hitch or a long pause mid-level changes nothing
// but the clock.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "apps/play/menu_choices.h"
#include "apps/play/run_stats.h"
#include "apps/play/runner.h"
#include "game/play/gameControler.h"
#include "tests/apps/play/play_fixture.h"

namespace {

using play_test::PlayTest;

// Sanitizers keep freed memory in quarantine: resident memory then says nothing about growth.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memoryIsMeasurable = false;
#else
constexpr bool memoryIsMeasurable = true;
#endif
#else
constexpr bool memoryIsMeasurable = true;
#endif

// Memory a warm process may still take for good (allocator pools, caches filled by a rarer
// path), and the allocator's own swing: when it hands freed pages back depends on timing, so the
// same run's peak moved by up to 7 MiB under a loaded parallel test run (3 MiB failed there).
// Still far below what a leaked session or a scene's objects kept per load add over the rounds;
// the census of each visit (below) catches smaller growth exactly. Peaks are compared: the resident
// figure itself rises and falls as the allocator hands memory back.
constexpr size_t memorySlackKiB = 16 * 1024;

// What must be the same on every visit of one scene: everything but the records that grow with
// play by design (log lines, sounds heard), the store and memory.
std::string holdings(const play::RunStats& stats) {
    const engine::SceneCensus& scene = stats.scene;
    std::ostringstream text;
    text << "objects " << scene.objects << ", kept " << scene.keptObjects << ", components "
         << scene.components << ", hooks " << scene.hooks << ", queued " << scene.queued
         << ", sequences " << scene.sequences << ", calls " << scene.delayedCalls
         << ", scheduler entries " << scene.schedulerEntries << ", services " << stats.services
         << ", systems " << stats.systems << ", physics objects " << stats.physicsObjects
         << ", tweens " << stats.tweens;
    return text.str();
}

struct Visit {
    const char* label;
    play::PlayMode mode;
    int level;
    int buildIndex;
};

// Every screen and every kind of level, as a player goes round them.
const std::vector<Visit> visits = {
    {"main menu", play::PlayMode::Campaign, 1, 0},
    {"shirt shop", play::PlayMode::Campaign, 1, 1},
    {"garage", play::PlayMode::Campaign, 1, 2},
    {"mode screen", play::PlayMode::Campaign, 1, 3},
    {"football screen", play::PlayMode::Football, 1, 4},
    {"level screen", play::PlayMode::Campaign, 1, 5},
    {"campaign level 3", play::PlayMode::Campaign, 3, 6},
    {"free mode", play::PlayMode::Free, 1, 6},
    {"football", play::PlayMode::Football, 1, 6},
    {"gun screen", play::PlayMode::Campaign, 1, 7},
    {"course mission", play::PlayMode::Campaign, 1, 10},
    {"escape mission", play::PlayMode::Campaign, 1, 11},
    {"race mission", play::PlayMode::Campaign, 1, 12},
};

class LongSessionTest : public PlayTest {
protected:
    void visit(const Visit& where) {
        play::LevelChoice choice;
        choice.mode = where.mode;
        choice.level = where.level;
        play::chooseLikeTheMenus(choice);
        if (where.buildIndex >= 10) {
            play::chooseNoCarMode();
        }
        session->loadScene(where.buildIndex);
        session->seconds(1.0);
    }

    size_t errorsLogged() const {
        size_t errors = 0;
        for (const engine::LogLine& line : session->app().log().lines()) {
            errors += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        return errors;
    }
};

TEST_F(LongSessionTest, EveryScreenAndLevelHoldsTheSameOnEveryVisit) {
    open();
    constexpr int rounds = 6;
    // The first round makes what lives across loads (the ad service, the physics world...).
    std::vector<std::string> second;
    size_t memoryAfterSecond = 0;
    for (int round = 0; round < rounds; ++round) {
        for (size_t at = 0; at < visits.size(); ++at) {
            visit(visits[at]);
            const std::string now = holdings(play::collectStats(session->app()));
            if (round == 1) {
                second.push_back(now);
            } else if (round > 1) {
                EXPECT_EQ(now, second[at]) << visits[at].label << ", round " << round;
            }
        }
        if (round == 1) {
            memoryAfterSecond = play::peakResidentKiB();
        }
    }
    EXPECT_EQ(errorsLogged(), 0u);
    if (memoryIsMeasurable) {
        EXPECT_LE(play::peakResidentKiB(), memoryAfterSecond + memorySlackKiB)
            << "peak resident memory grew over " << rounds - 2 << " rounds of " << visits.size()
            << " loads";
    }
}

// The game's own ways back into a level: "restart" on the pause or result popup and "next" on
// the win popup, each a load of the scene that is live.
TEST_F(LongSessionTest, RestartingAndGoingOnReloadWithoutGrowth) {
    open();
    visit({"campaign level 1", play::PlayMode::Campaign, 1, 6});
    const auto reload = [this](void (game::gameControler::*button)()) {
        session->app().runAsFrameWork([button] { (game::gameControler::Instance()->*button)(); });
        session->frame();
        session->seconds(1.0);
        return holdings(play::collectStats(session->app()));
    };
    const std::string first = reload(&game::gameControler::restart);
    const int64_t loads = session->app().scenes().loadsDone();
    for (int again = 0; again < 30; ++again) {
        EXPECT_EQ(reload(&game::gameControler::restart), first) << "restart " << again;
    }
    EXPECT_EQ(session->app().scenes().loadsDone(), loads + 30);
    // "next" moves through the levels, whose sets differ: what is compared is what survives them.
    const play::RunStats before = play::collectStats(session->app());
    for (int level = 2; level <= 15; ++level) {
        reload(&game::gameControler::nextLevel);
    }
    const play::RunStats after = play::collectStats(session->app());
    EXPECT_EQ(after.scene.keptObjects, before.scene.keptObjects);
    EXPECT_EQ(after.services, before.services);
    EXPECT_EQ(after.systems, before.systems);
    reload(&game::gameControler::menuBtn);
    EXPECT_EQ(session->app().scene().buildIndex(), 0);
    // Every load is told, a reload of the live scene as well.
    const auto told = [this](const std::string& line) {
        size_t count = 0;
        for (size_t at = transcript.str().find(line); at != std::string::npos;
             at = transcript.str().find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(told("scene 6 (gameplay) loaded"), 1u + 1u + 30u + 14u);
    EXPECT_EQ(told("scene 0 (mainMenu) loaded"), 1u);
    EXPECT_EQ(errorsLogged(), 0u);
}

// Levels played to their result by the bot, one after another in one run: the main menu
// opened after each holds the same every round, so nothing a level made outlives it (kept
// objects, their timers, tweens, physics objects, services).
TEST_F(LongSessionTest, PlayedLevelsLeaveNothingBehind) {
    struct Level {
        play::PlayMode mode;
        int level;
        int difficulty;
        const char* mission;
    };
    const Level levels[] = {
        {play::PlayMode::Campaign, 1, 1, nullptr},  {play::PlayMode::Campaign, 8, 1, nullptr},
        {play::PlayMode::Campaign, 15, 1, nullptr}, {play::PlayMode::Free, 1, 1, nullptr},
        {play::PlayMode::Football, 1, 3, nullptr},  {play::PlayMode::Campaign, 1, 1, "course"},
        {play::PlayMode::Campaign, 1, 1, "escape"}, {play::PlayMode::Campaign, 1, 1, "race"},
    };
    open();
    constexpr int rounds = 3;
    std::vector<std::string> second;
    for (int round = 0; round < rounds; ++round) {
        for (size_t at = 0; at < std::size(levels); ++at) {
            play::RunOptions options;
            options.mode = levels[at].mode;
            options.level = levels[at].level;
            options.difficulty = levels[at].difficulty;
            if (levels[at].mission != nullptr) {
                options.mission = levels[at].mission;
            }
            const play::RunOutcome outcome = options.mission ? play::playMission(*session, options)
                                                             : play::playWithBot(*session, options);
            EXPECT_EQ(outcome.exitCode, 0) << "level " << at << ": " << outcome.result;
            visit(visits.front());
            const std::string menu = holdings(play::collectStats(session->app()));
            if (round == 1) {
                second.push_back(menu);
            } else if (round > 1) {
                EXPECT_EQ(menu, second[at]) << "the menu after level " << at << ", round " << round;
            }
        }
    }
    EXPECT_EQ(errorsLogged(), 0u);
}

// The bot sees each level anew, though the objects kept across loads stay first in the scene:
// a mission's route is read again, the markers of the last one are not followed.
TEST_F(LongSessionTest, TheBotPlaysEveryLevelOfALongRun) {
    open();
    for (const char* mission : {"course", "race", "course"}) {
        play::RunOptions campaign;
        EXPECT_EQ(play::playWithBot(*session, campaign).exitCode, 0);
        play::RunOptions options;
        options.mission = mission;
        options.timeout = 300;
        EXPECT_EQ(play::playMission(*session, options).result, "win") << mission;
    }
}

TEST_F(LongSessionTest, RelaunchesLevelOffInMemory) {
    if (!memoryIsMeasurable) {
        GTEST_SKIP() << "resident memory is not a measure under a sanitizer";
    }
    constexpr int launches = 16;
    constexpr int warm = 4;
    size_t memoryWhenWarm = 0;
    for (int launch = 0; launch < launches; ++launch) {
        open();
        for (const Visit& where : visits) {
            visit(where);
        }
        session.reset();
        if (launch + 1 == warm) {
            memoryWhenWarm = play::peakResidentKiB();
        }
    }
    EXPECT_LE(play::peakResidentKiB(), memoryWhenWarm + memorySlackKiB)
        << "peak resident memory grew over " << launches - warm << " launches";
}

// A 5 s frame (the phone stalled) in the countdown, in play and near the end of each kind of
// level: the game clock takes at most its longest frame, physics stays in bounds and the level
// still ends.
TEST_F(LongSessionTest, AHitchChangesNothingButTheClock) {
    struct Case {
        const char* label;
        play::PlayMode mode;
        int level;
        const char* mission;
    };
    const Case cases[] = {
        {"campaign level 2", play::PlayMode::Campaign, 2, nullptr},
        {"campaign level 9", play::PlayMode::Campaign, 9, nullptr},
        {"free mode", play::PlayMode::Free, 1, nullptr},
        {"football", play::PlayMode::Football, 1, nullptr},
        {"course mission", play::PlayMode::Campaign, 1, "course"},
        {"escape mission", play::PlayMode::Campaign, 1, "escape"},
        {"race mission", play::PlayMode::Campaign, 1, "race"},
    };
    for (const Case& level : cases) {
        for (const double at : {1.0, 12.0}) {
            SCOPED_TRACE(std::string(level.label) + ", hitch at " + std::to_string(at) + " s");
            play::Session& game = open();
            play::RunOptions options;
            options.mode = level.mode;
            options.level = level.level;
            if (level.mission != nullptr) {
                options.mission = level.mission;
                play::chooseLikeTheMenus(options);
                play::chooseNoCarMode();
                game.loadScene(play::missionScene(game.app(), level.mission));
            } else {
                play::openLevel(game, options);
            }
            game.bot().enabled = true;
            game.seconds(at);
            const double clock = game.app().time().time;
            game.app().tick(5.0f);
            EXPECT_LE(game.app().time().time - clock, game.app().time().maximumDeltaTime + 1e-6);
            const play::RunOutcome outcome = play::botPlaysToTheResult(game, options);
            EXPECT_EQ(outcome.exitCode, 0) << outcome.result;
            EXPECT_EQ(errorsLogged(), 0u);
            if (game::gameControler* controller = game::gameControler::Instance()) {
                // A wrecked car has gone: nothing to look at.
                engine::GameObject* car = controller->playerCar();
                EXPECT_TRUE(car == nullptr || glm::length(car->transform().position()) < 1000.0f)
                    << "the player's car left the world";
            }
            session.reset();
        }
    }
}

class LongPauseTest : public LongSessionTest {
protected:
    // Coarse frames: two hours of pause are 72,000 of them.
    play::Session& openCoarse() {
        play::SessionOptions options;
        options.dataDir = folder / "data";
        options.frameStep = 0.1f;
        session = std::make_unique<play::Session>(options, transcript);
        return *session;
    }
};

// Paused for two hours in the opening cut-scene, in play, and in a football kick-off countdown:
// nothing moves meanwhile, and on resuming the level plays on to its result.
TEST_F(LongPauseTest, TwoHoursPausedThenResumed) {
    const char* const paused = R"(
call gameControler.pauseGame1
expect field gameControler.gamePause == true
wait 3600
wait 3600
expect field gameControler.gamePause == true
expect field gameControler.gameWin == false
)";
    const char* const resumed = R"(
call gameControler.resumeGame
expect field gameControler.gamePause == false
bot on
)";
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
    const std::string campaign = R"(
set-state carrierMode true
set-state CarNumber 0
set-key currentLevel int 3
set-key Level int 3
scene 6
)";
    const std::string football = R"(
set-state rocketLeagueMode true
set-state CarNumber 0
set-key rocketModeCurrentLevel int 1
scene 6
)";
    const Case cases[] = {
        {"campaign, in the cut-scene", campaign + "wait 1\n",
         "until field gameControler.gameWin == true timeout 300\n"},
        {"campaign, in play",
         campaign + "bot on\nuntil state enemyCounter == 1 timeout 120\nbot off\n",
         "until field gameControler.gameWin == true timeout 300\n"},
        {"football, in the countdown", football + "wait 1\nset-field gameControler.Timer 20\n",
         "expect field gameControler.Timer == 20\n"
         "until field gameControler.starttime == true timeout 10\n"
         "until field gameControler.starttime == false timeout 120\n"
         "expect field gameControler.Timer < 1\n"},
    };
    for (const Case& pause : cases) {
        SCOPED_TRACE(pause.label);
        transcript.str("");
        openCoarse();
        ASSERT_NO_THROW(run(pause.before));
        const double clock = session->app().time().time;
        ASSERT_NO_THROW(run(paused)) << transcript.str();
        EXPECT_EQ(session->app().time().time, clock) << "the game clock ran in the pause";
        ASSERT_NO_THROW(run(std::string(resumed) + pause.after)) << transcript.str();
        EXPECT_EQ(errorsLogged(), 0u);
        session.reset();
    }
}

}  // namespace
