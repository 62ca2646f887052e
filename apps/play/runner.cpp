#include "apps/play/runner.h"

#include <fstream>

#include "apps/play/menu_choices.h"
#include "apps/play/menu_walk.h"
#include "apps/play/scenario.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "game/play/gameControler.h"
#include "game/play/level_slots.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

constexpr int gameplayScene = 6;
// Build indices looked through for a mission's scene.
constexpr int maxBuildIndex = 100;

void checkOptions(const RunOptions& options);
RunOutcome botPlaysToTheResult(Session& session, const RunOptions& options);

bool shown(const std::vector<engine::Ref<engine::GameObject>>& popups, size_t index) {
    return index < popups.size() && popups[index] && popups[index]->activeInHierarchy();
}

}  // namespace

std::string levelResult(engine::App& app) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        return {};
    }
    if (level->gameWin &&
        (shown(level->popUps, popup::levelComplete) || shown(level->popUps, popup::finalWin))) {
        return "win";
    }
    if (level->gameOver && app.time().timeScale == 0.0f) {
        return "loss";
    }
    return {};
}

RunOutcome playWithBot(Session& session, const RunOptions& options) {
    checkOptions(options);
    if (chooseLikeTheMenus(options)) {
        session.transcript().line("levels up to " + std::to_string(options.level) +
                                  " unlocked for this run");
    }
    session.loadScene(gameplayScene);
    return botPlaysToTheResult(session, options);
}

namespace {

int missionScene(engine::App& app, const std::string& mission) {
    const std::string wanted = mission + "Mission";
    for (int index = 0; index < maxBuildIndex; ++index) {
        if (app.scenes().has(index) && app.scenes().nameOf(index) == wanted) {
            return index;
        }
    }
    throw engine::Error("--mission " + mission + ": the build list has no scene \"" + wanted +
                        "\"");
}

}  // namespace

RunOutcome playMission(Session& session, const RunOptions& options) {
    checkOptions(options);
    const int index = missionScene(session.app(), *options.mission);
    chooseLikeTheMenus(options);
    // Mission levels are no car mode: their own behaviours decide the result.
    GameManager& state = GameManager::Instance();
    state.carrierMode = false;
    state.freeMode = false;
    state.rocketLeagueMode = false;
    session.transcript().line("mission " + *options.mission);
    session.loadScene(index);
    return botPlaysToTheResult(session, options);
}

namespace {

RunOutcome botPlaysToTheResult(Session& session, const RunOptions& options) {
    session.bot().enabled = true;
    std::string result;
    const bool ended = session.runUntil(
        [&] {
            result = levelResult(session.app());
            return !result.empty();
        },
        options.timeout);
    if (!ended) {
        session.transcript().summary("timeout: no result after " +
                                     std::to_string(static_cast<int>(options.timeout)) + " s");
        return {1, "timeout", session.deviceTime()};
    }
    session.transcript().summary(result);
    return {0, result, session.deviceTime()};
}

}  // namespace

namespace {

RunOutcome playScenario(Session& session, const std::filesystem::path& path) {
    // A folder opens as a stream that reads nothing, which would pass as an empty scenario.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        throw engine::Error(path.string() + ": the scenario is not a regular file");
    }
    std::ifstream in(path);
    if (!in) {
        throw engine::Error(path.string() + ": cannot read the scenario");
    }
    const std::vector<Step> steps = parseScenario(in, path.string(), session.app().types());
    if (in.bad()) {
        throw engine::Error(path.string() + ": cannot read the scenario");
    }
    if (steps.empty()) {
        throw engine::Error(path.string() + ": the scenario has no steps");
    }
    runScenario(session, steps, path.string());
    session.transcript().summary("scenario passed");
    return {0, "passed"};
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
    if (!(options.frameStep >= shortestFrameStep && options.frameStep <= longestFrameStep)) {
        throw engine::Error("--frame-step must be 0.001..1 second");
    }
    if (!(options.timeout >= shortestTimeout && options.timeout <= longestTimeout)) {
        throw engine::Error("--timeout must be 1..3600 seconds");
    }
}

}  // namespace

RunOutcome runPlay(const RunOptions& options, std::ostream& out, std::ostream& err) {
    try {
        checkOptions(options);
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
        Session session(sessionOptions, out);
        session.transcript().line("data folder " + sessionOptions.dataDir.string() +
                                  (options.dataDir ? "" : " (fresh, removed afterwards)"));
        RunOutcome outcome;
        try {
            outcome = options.scenario   ? playScenario(session, *options.scenario)
                      : options.mission  ? playMission(session, options)
                      : options.fromMenu ? walkFromMenu(session, options)
                                         : playWithBot(session, options);
        } catch (...) {
            if (options.dumpState) {
                writeDump(session, *options.dumpState);
            }
            throw;
        }
        if (options.dumpState) {
            writeDump(session, *options.dumpState);
        }
        outcome.deviceSeconds = session.deviceTime();
        return outcome;
    } catch (const ScenarioFailure& failure) {
        err << "scenario failed: " << failure.what() << '\n';
        return {1, "failed"};
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return {1, "error"};
    }
}

}  // namespace play
