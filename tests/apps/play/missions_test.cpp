/*
 * Checks the mission content and plays it through the runner, without looking inside the mission
 * code. One test scans the JSON under the content folder and compares the names found with a
 * hand-kept list. The others play: they hand options to play::runPlay or drive the fixture's open
 * session, then judge by exit code, result and transcript text. The transcript stream belongs to
 * the fixture and keeps growing, so tests that loop over several runs empty it before each one.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "apps/play/runner.h"
#include "tests/apps/play/play_fixture.h"

using ::testing::HasSubstr;

namespace play_test {
namespace {

const std::filesystem::path content = CARCOMBAT_CONTENT_DIR;

// Every component type and state hook a scene file names, and every object tag.
void collectNames(const nlohmann::json& node, std::set<std::string>& names) {
    // A "type" counts at any depth and on any object, so the set can hold more than component
    // names. Strings and numbers end the recursion, being neither object nor array.
    if (node.is_object()) {
        if (node.contains("type") && node["type"].is_string()) {
            names.insert(node["type"].get<std::string>());
        }
        if (node.contains("hooks") && node["hooks"].is_array()) {
            for (const auto& hook : node["hooks"]) {
                // A hook that is not a string throws here, which fails the calling test.
                names.insert(hook.get<std::string>());
            }
        }
        for (const auto& [key, value] : node.items()) {
            collectNames(value, names);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            collectNames(value, names);
        }
    }
}

// Takes every .json file at any depth below the content folder, not just the scenes. A file that
// does not parse throws.
std::set<std::string> namesInContent() {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(content)) {
        if (file.path().extension() == ".json") {
            std::ifstream in(file.path());
            collectNames(nlohmann::json::parse(in), names);
        }
    }
    return names;
}

TEST(MissionContentTest, EveryMissionBehaviourIsUsedByASceneFile) {
    const std::set<std::string> used = namesInContent();
    // Names are compared exactly as the content spells them, so "ringBehaivor" must stay as it is.
    // A behaviour added to the game is covered only once it is listed here.
    const char* missionBehaviours[] = {
        // Collect-and-finish scoring.
        "countPoints",
        // Patrol and detection AI, with the animation-state hooks.
        "enemyAI", "playerDetect", "publicDetect", "prisonerPatroling", "prisonEscapeChecker",
        "runAI", "stateMachineBehavior", "statechecker2", "statechecker3",
        // Threat and danger meters.
        "threatBarHandler", "redZoneAlert", "fillBar", "targetHandler",
        // Horse race.
        "activeAnimPaths", "activeObject", "activeStartAndFinish", "activeHorseAI",
        "activePlayerHorse", "G8_FinishLine",
        // Destructibles and physics triggers.
        "destroyedObject", "destroySelf", "hideSelf", "kinFalse", "punchForce", "waterGameOver",
        "rigControl", "nextEnemy", "resetAnimation", "checkColliderForTag", "checkDirection",
        "ringBehaivor",
        // Tween-driven movers.
        "moveTween", "tweenRotateHandler", "LoopRotate", "tagScrript"};
    for (const char* name : missionBehaviours) {
        // A soft expectation, so one run reports all the missing names.
        EXPECT_TRUE(used.count(name) != 0) << name << " is on no scene file under content/";
    }
}

// One scenario file under content/scenarios and the texts its run must leave behind. Each text is
// searched for on its own, so their order in the transcript is not checked.
struct ScriptedRun {
    const char* scenario;
    std::vector<const char*> lines;  // in the transcript
};

TEST_F(PlayTest, ScriptedMissionRunsReachTheirWinsAndLosses) {
    const ScriptedRun runs[] = {
        {"course_win.txt",
         {"point collected: 1, 4 to go", "point collected: 5, 0 to go", "result: win",
          "coins: +250"}},
        {"course_loss.txt",
         {"water: chance 1 of 3 used", "water: chance 3 of 3 used", "result: loss"}},
    };
    for (const ScriptedRun& run : runs) {
        SCOPED_TRACE(run.scenario);
        // Without this, a text left by the previous scenario could satisfy the checks on this one.
        transcript.str("");
        play::RunOptions options;
        options.scenario = content / "scenarios" / run.scenario;
        std::ostringstream err;
        const play::RunOutcome outcome = play::runPlay(options, transcript, err);
        EXPECT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
        for (const char* line : run.lines) {
            EXPECT_THAT(transcript.str(), HasSubstr(line));
        }
    }
}

TEST_F(PlayTest, TheBotWinsEveryMissionFromTheRunner) {
    // The loop follows the runner's own list of missions, so a mission added there is tested with
    // no change here.
    for (const std::string& mission : play::missionNames) {
        SCOPED_TRACE(mission);
        transcript.str("");
        play::RunOptions options;
        options.mission = mission;
        options.timeout = 400.0;
        std::ostringstream err;
        const play::RunOutcome outcome = play::runPlay(options, transcript, err);
        EXPECT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
        EXPECT_EQ(outcome.result, "win") << transcript.str();
        EXPECT_THAT(transcript.str(), HasSubstr("mission " + mission));
    }
}

// A lap is a trip round the track: backing over the finish line and driving over it again, the
// other way, counted one (two such rocks won the race without racing).
TEST_F(PlayTest, RockingOverTheRaceFinishLineCountsNoLap) {
    open();
    // Reversing takes the car back over the line, the brake ends that roll, and the throttle
    // carries it over the line again the other way.
    run("set-key currentLevel int 1\nscene 12\nwait 3.5\ninput reverse 1\nwait 4\n"
        "input reverse 0\ninput brake 1\nwait 4\ninput brake 0\ninput throttle 1\nwait 4\n"
        "input throttle 0\ninput brake 1\nwait 1");
    const std::string text = transcript.str();
    // The crossings are counted first because zero laps alone would also hold for a car that never
    // reached the line. The misspelt text is matched as the transcript writes it.
    size_t crossings = 0;
    for (size_t at = text.find("Finsih Point"); at != std::string::npos;
         at = text.find("Finsih Point", at + 1)) {
        ++crossings;
    }
    EXPECT_EQ(crossings, 2u) << "the line is crossed back, then forth: " << text;
    run("expect field raceReferee.playerLaps == 0");
}

TEST_F(PlayTest, AnUnknownMissionSceneFailsNamingIt) {
    play::RunOptions options;
    options.mission = "nowhere";
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
    // The scene name is the mission name with "Mission" added, so "nowhere" is reported as
    // "nowhereMission".
    EXPECT_THAT(err.str(), HasSubstr("no scene \"nowhereMission\""));
}

}  // namespace
}  // namespace play_test
