/*
 * Carries out one run of the game, from options to exit code: checks them, takes scenario and
 * settings from a recording when one is replayed, prepares a data folder, builds the session and
 * hands it to a scenario, a mission, the menu walk or the bot. The bot paths store the menus'
 * choices first, then load a scene, then run frames until the level reports a result or time is
 * up. Choices and level state live in the game's own singletons, so they must be stored before the
 * scene loads. Failures travel as exceptions to the outermost function, which turns them into a
 * message and exit code 1.
 */
#include "apps/play/runner.h"

#include <fstream>
#include <map>
#include <sstream>

#include "apps/play/content_build.h"
#include "apps/play/menu_choices.h"
#include "apps/play/menu_walk.h"
#include "apps/play/monkey.h"
#include "apps/play/replay.h"
#include "apps/play/scenario.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "game/level/level_slots.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

constexpr int gameplayScene = 6;
// Build indices looked through for a mission's scene.
constexpr int maxBuildIndex = 100;

// Declared early because the functions below call it, while its definition sits in the second
// unnamed namespace; within one source file both blocks are the same namespace.
void checkOptions(const RunOptions& options);

// The tests run in this order so that a list too short for `index` or an empty reference counts as
// not shown instead of being dereferenced.
bool shown(const std::vector<engine::Ref<engine::GameObject>>& popups, size_t index) {
    return index < popups.size() && popups[index] && popups[index]->activeInHierarchy();
}

}  // namespace

std::string levelResult(engine::App& app) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        return {};
    }
    // The flag alone is not enough: until one of the two popups is active the level still counts
    // as playing. Win is tested before loss, so it takes precedence when both flags are set.
    if (level->gameWin &&
        (shown(level->popUps, popup::levelComplete) || shown(level->popUps, popup::finalWin))) {
        return "win";
    }
    // Only a fully stopped clock counts; with `gameOver` set and a time scale of 0.5 the result is
    // still empty and the run goes on.
    if (level->gameOver && app.time().timeScale == 0.0f) {
        return "loss";
    }
    return {};
}

RunOutcome playWithBot(Session& session, const RunOptions& options) {
    openLevel(session, options);
    return botPlaysToTheResult(session, options);
}

void openLevel(Session& session, const RunOptions& options) {
    // Comes before anything is stored, so options out of bounds throw while the game's choices are
    // still untouched.
    checkOptions(options);
    // A kept data folder's progress is the player's: a locked level is refused there.
    if (chooseLikeTheMenus(options, options.dataDir ? LockedLevel::Refuse : LockedLevel::Unlock)) {
        session.transcript().line("levels up to " + std::to_string(options.level) +
                                  " unlocked for this run");
    }
    session.loadScene(gameplayScene);
}

int missionScene(engine::App& app, const std::string& mission) {
    const std::string wanted = mission + "Mission";
    for (int index = 0; index < maxBuildIndex; ++index) {
        // `has` is asked first because the indices may have gaps. For "race" the name sought is
        // "raceMission"; the first match among indices 0 to 99 wins.
        if (app.scenes().has(index) && app.scenes().nameOf(index) == wanted) {
            return index;
        }
    }
    throw engine::Error("--mission " + mission + ": the build list has no scene \"" + wanted +
                        "\"");
}

bool isMissionScene(const std::string& sceneName) {
    const std::string suffix = "Mission";
    // Strictly longer, so the bare name "Mission" (7 characters against 7) is refused, while
    // "raceMission" (11) passes.
    return sceneName.size() > suffix.size() && sceneName.ends_with(suffix);
}

void chooseNoCarMode() {
    // Their own behaviours decide a mission's result.
    GameManager& state = GameManager::Instance();
    state.carrierMode = false;
    state.freeMode = false;
    state.rocketLeagueMode = false;
}

RunOutcome playMission(Session& session, const RunOptions& options) {
    checkOptions(options);
    // `options.mission` must be set here. Looking the scene up before storing the choices means
    // that an unknown mission throws with nothing changed.
    const int index = missionScene(session.app(), *options.mission);
    chooseLikeTheMenus(options, options.dataDir ? LockedLevel::Refuse : LockedLevel::Unlock);
    // Has to follow chooseLikeTheMenus, whose stored mode flags it clears, and come before the
    // load, so that the scene starts with them off.
    chooseNoCarMode();
    session.transcript().line("mission " + *options.mission);
    session.loadScene(index);
    return botPlaysToTheResult(session, options);
}

RunOutcome botPlaysToTheResult(Session& session, const RunOptions& options) {
    session.bot().enabled = true;
    std::string result;
    // The condition does two jobs: it keeps the latest result in `result`, captured by reference,
    // and stops the run once that is no longer empty. When `ended` is true, `result` therefore
    // holds "win" or "loss".
    const bool ended = session.runUntil(
        [&] {
            result = levelResult(session.app());
            return !result.empty();
        },
        options.timeout);
    if (!ended) {
        // The cast drops fractions: a timeout of 90.5 is reported as 90 s, though the run was
        // given the full 90.5.
        session.transcript().summary("timeout: no result after " +
                                     std::to_string(static_cast<int>(options.timeout)) + " s");
        return {1, "timeout", session.deviceTime()};
    }
    // What the result posted (the leaderboard's sign-in and score report) answers in the next
    // frame, while the player looks at the popup; ended here, a won match reported nothing.
    session.frame();
    session.transcript().summary(result);
    // A loss also gives exit code 0, since the run did reach a result; only the timeout above
    // gives 1.
    return {0, result, session.deviceTime()};
}

namespace {

std::string readScenario(const std::filesystem::path& path) {
    // A folder opens as a stream that reads nothing, which would pass as an empty scenario.
    std::error_code ignored;
    // The overload with an error code does not throw, so a missing path or one that cannot be
    // examined yields false and ends in the same message as a folder.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        throw engine::Error(path.string() + ": the scenario is not a regular file");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // `in` reports a file that could not be opened. An empty file sets the failure flag on `text`
    // instead, so it passes here as an empty string and is left to playScenario, which refuses a
    // scenario without steps.
    if (!in || in.bad()) {
        throw engine::Error(path.string() + ": cannot read the scenario");
    }
    return text.str();
}

RunOutcome playScenario(Session& session, const std::string& text, const std::string& name) {
    std::istringstream in(text);
    // The whole text is turned into steps before the first one runs.
    const std::vector<Step> steps = parseScenario(in, name, session.app().types());
    if (steps.empty()) {
        throw engine::Error(name + ": the scenario has no steps");
    }
    // A failing step leaves by exception, so the summary and the "passed" outcome are reached only
    // when the call returns. The device time is left at 0 here; runPlay fills it in.
    runScenario(session, steps, name);
    session.transcript().summary("scenario passed");
    return {0, "passed"};
}

// A run's options as a recording keeps them; the scenario goes in whole, so the recording
// replays without the file.
nlohmann::json recordedOptions(const RunOptions& options,
                               const std::optional<std::string>& scenario) {
    // Indexed by the numeric value of PlayMode, so the order must follow the enum, and the names
    // must match the map in optionsOfRecording. A new mode needs an entry in both.
    const char* modes[] = {"campaign", "free", "football"};
    nlohmann::json recorded = {{"mode", modes[static_cast<int>(options.mode)]},
                               {"level", options.level},
                               {"difficulty", options.difficulty},
                               {"car", options.car},
                               {"seed", options.seed},
                               {"frameStep", options.frameStep},
                               {"timeout", options.timeout},
                               {"fromMenu", options.fromMenu},
                               {"botSkill", options.botSkill}};
    // An unset option is written as null rather than left out, because the reader fetches
    // "mission" with `at`, which throws on a missing key.
    recorded["mission"] = options.mission ? nlohmann::json(*options.mission) : nullptr;
    recorded["scenario"] = scenario ? nlohmann::json(*scenario) : nullptr;
    recorded["scenarioName"] =
        options.scenario ? nlohmann::json(options.scenario->string()) : nullptr;
    return recorded;
}

// The options of a recorded run, checked as the command line checks them.
RunOptions optionsOfRecording(const nlohmann::json& recorded, const RunOptions& given) {
    // Starts from the command line's options, so what a recording does not hold, such as the
    // content folder, real-time pacing and the state dump, still comes from the caller. The
    // recorded values then overwrite their fields.
    RunOptions options = given;
    try {
        const std::string mode = recorded.at("mode").get<std::string>();
        const std::map<std::string, PlayMode> modes = {{"campaign", PlayMode::Campaign},
                                                       {"free", PlayMode::Free},
                                                       {"football", PlayMode::Football}};
        if (!modes.contains(mode)) {
            throw std::runtime_error("unknown mode \"" + mode + "\"");
        }
        options.mode = modes.at(mode);
        options.level = recorded.at("level").get<int>();
        options.difficulty = recorded.at("difficulty").get<int>();
        options.car = recorded.at("car").get<int>();
        options.seed = recorded.at("seed").get<uint64_t>();
        options.frameStep = recorded.at("frameStep").get<float>();
        options.timeout = recorded.at("timeout").get<double>();
        options.fromMenu = recorded.at("fromMenu").get<bool>();
        options.botSkill = recorded.at("botSkill").get<float>();
        // `at` has to come first: it throws when the key is missing, whereas `[]` on a const
        // object requires the key to exist.
        if (!recorded.at("mission").is_null()) {
            options.mission = recorded["mission"].get<std::string>();
        }
    } catch (const std::exception& error) {
        // A missing key, a wrong type and an unknown mode all arrive here and leave as one kind of
        // error that names the recording. `given.replay` must therefore be set.
        throw engine::Error(given.replay->string() + ": recorded options: " + error.what());
    }
    // Recorded numbers get the same bounds as typed ones, so an edited recording with a frame step
    // of 5 is refused before a session is built. It stands outside the try block, so its messages
    // keep their own wording.
    checkOptions(options);
    return options;
}

RunOutcome playChosen(Session& session, const RunOptions& options,
                      const std::optional<std::string>& scenario, const std::string& scenarioName) {
    // The first match decides: scenario, mission, menu walk, then the plain bot run. The scenario
    // is passed as text, not taken from `options`, because in a replay it comes out of the
    // recording and there is no scenario file to read.
    return scenario           ? playScenario(session, *scenario, scenarioName)
           : options.mission  ? playMission(session, options)
           : options.fromMenu ? walkFromMenu(session, options)
                              : playWithBot(session, options);
}

void writeDump(Session& session, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << session.stateDump().dump(2) << '\n';
    if (!out) {
        throw engine::Error(path.string() + ": cannot write the state dump");
    }
}

// The command line checks these as it reads them; this keeps other callers to the same bounds.
void checkOptions(const RunOptions& options) {
    checkLevelChoice(options);
    if (options.fromMenu && (options.scenario || options.mission)) {
        throw engine::Error("--from-menu walks to a menu level: not with --scenario or --mission");
    }
    if (options.monkey &&
        (options.scenario || options.fromMenu || options.record || options.replay)) {
        throw engine::Error(
            "--monkey plays on its own: not with --scenario, --from-menu, --record or --replay");
    }
    // Written as a negated "inside the range" so that NaN is refused too: comparisons with it are
    // false, which a test for "below or above" would let through. The timeout and bot skill checks
    // use the same form.
    if (!(options.frameStep >= shortestFrameStep && options.frameStep <= longestFrameStep)) {
        throw engine::Error("--frame-step must be 0.001..1 second");
    }
    if (!(options.timeout >= shortestTimeout && options.timeout <= longestTimeout)) {
        throw engine::Error("--timeout must be 1..3600 seconds");
    }
    if (!(options.botSkill >= 0.0f && options.botSkill <= 1.0f)) {
        throw engine::Error("--bot-skill must be 0..1");
    }
}

}  // namespace

RunOutcome runPlay(const RunOptions& given, std::ostream& out, std::ostream& err) {
    try {
        checkOptions(given);
        // A recording keeps no data folder, so progress already stored in one would influence the
        // run without being there at replay.
        if (given.record && given.dataDir) {
            throw engine::Error("--record starts from a fresh install: leave out --data-dir");
        }
        std::optional<Recording> recording;
        RunOptions options = given;
        std::optional<std::string> scenario;
        std::string scenarioName;
        if (given.replay) {
            recording = readRecording(*given.replay);
            // The recorded options replace the given ones before the session is set up, because
            // seed, frame step and bot skill go into its options below.
            options = optionsOfRecording(recording->options, given);
            if (!recording->options["scenario"].is_null()) {
                scenario = recording->options["scenario"].get<std::string>();
                scenarioName = given.replay->string() + " (recorded scenario)";
            }
        } else if (given.scenario) {
            scenario = readScenario(*given.scenario);
            scenarioName = given.scenario->string();
        }
        // Declared before the session, so it is destroyed after it: the folder outlasts everything
        // that uses it. It stays empty when the caller named a data folder.
        std::optional<engine::TemporaryFolder> temporary;
        SessionOptions sessionOptions;
        if (options.dataDir) {
            sessionOptions.dataDir = *options.dataDir;
        } else {
            temporary.emplace();
            sessionOptions.dataDir = temporary->path();
        }
        sessionOptions.seed = options.seed;
        sessionOptions.contentDir = options.contentDir;
        sessionOptions.frameStep = options.frameStep;
        sessionOptions.realtime = options.realtime;
        sessionOptions.botSkill = options.botSkill;
        sessionOptions.promoUrl = options.promoUrl;
        sessionOptions.stats = options.stats;
        // A content check takes precedence when both are asked for, and falls through to the
        // session below.
        if (options.monkey && !options.checkContent) {
            // It starts the game again whenever the game quits, so it owns its sessions.
            return playMonkey(sessionOptions, options, out);
        }
        Session session(sessionOptions, out);
        // Returns before any recorder or playback is attached and before a level is opened, so the
        // outcome's device time stays 0.
        if (options.checkContent) {
            const size_t checked = checkBuild(session.app().types(), options.contentDir);
            session.transcript().line("content: " + std::to_string(checked) +
                                      " scene files checked");
            return {0, "checked"};
        }
        session.transcript().line("data folder " + sessionOptions.dataDir.string() +
                                  (options.dataDir ? "" : " (fresh, removed afterwards)"));
        // Held outside the `if` so that the recorder lives on through the play below; it is built,
        // and its file named, only when asked for. The options written are the ones in effect,
        // which in a replay are the recorded ones.
        std::optional<Recorder> recorder;
        if (options.record) {
            recorder.emplace(*options.record, recordedOptions(options, scenario));
            session.record(*recorder);
        }
        std::optional<Playback> playback;
        if (recording) {
            // The recording can be moved from here because its options and scenario text were
            // copied out above.
            playback.emplace(std::move(*recording));
            session.replay(*playback);
        }
        RunOutcome outcome;
        try {
            outcome = playChosen(session, options, scenario, scenarioName);
            if (playback) {
                // Reached only when the play ended without an exception. Differing seconds are
                // caught while playing; this catches a replay that stopped early, for example at
                // second 40 of a recording that runs to 60.
                playback->finish(session.lastSampledSecond());
                session.transcript().line("replay: every second matches the recording");
            }
        } catch (...) {
            // A failed run is dumped too, and it has to happen here: by the time the outer
            // handlers run, unwinding has destroyed the session.
            if (options.dumpState) {
                writeDump(session, *options.dumpState);
            }
            throw;
        }
        if (options.dumpState) {
            writeDump(session, *options.dumpState);
        }
        // Set here for whichever way was played, since playScenario leaves it at 0.
        outcome.deviceSeconds = session.deviceTime();
        return outcome;
    } catch (const ScenarioFailure& failure) {
        // The two specific handlers must stay above the general one: handlers are tried in order,
        // and ReplayMismatch is itself a std::exception, so it would otherwise be reported as a
        // plain "error".
        err << "scenario failed: " << failure.what() << '\n';
        return {1, "failed"};
    } catch (const ReplayMismatch& mismatch) {
        err << "replay failed: " << mismatch.what() << '\n';
        return {1, "replay failed"};
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return {1, "error"};
    }
}

}  // namespace play
