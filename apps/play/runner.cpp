#include "apps/play/runner.h"

#include <stdlib.h>
#include <fstream>

#include "apps/play/scenario.h"
#include "apps/play/session.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace play {
namespace {

constexpr int gameplayScene = 6;
constexpr int campaignLevels = 15;
constexpr int footballDifficulties = 3;

// A fresh folder for a run without --data-dir, removed when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carcombat-play-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw engine::Error("cannot make a temporary data folder in " +
                                std::filesystem::temp_directory_path().string());
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void storeIfUnset(engine::SettingsStore& store, std::string_view key, int value) {
    if (store.getInt(key) == 0) {
        store.setInt(key, value);
    }
}

// What the shirt shop, the garage and the mode and level screens store on the way to a level.
void chooseLikeTheMenus(Session& session, const RunOptions& options) {
    engine::SettingsStore& store = gameConstants::store();
    GameManager& state = GameManager::Instance();
    for (std::string_view key : gameConstants::shirts) {
        storeIfUnset(store, key, 1);
    }
    store.setInt(gameConstants::shirts[0], 2);
    for (std::string_view key : gameConstants::cars) {
        storeIfUnset(store, key, 1);
    }
    store.setInt(gameConstants::cars[0], 2);
    if (options.car < 0 || options.car >= static_cast<int>(gameConstants::cars.size()) ||
        store.getInt(gameConstants::cars[static_cast<size_t>(options.car)]) != 2) {
        throw engine::Error("vehicle " + std::to_string(options.car) +
                            " is not owned: the garage would not let it be chosen");
    }
    state.CarNumber = options.car;
    state.carrierMode = options.mode == PlayMode::Campaign;
    state.freeMode = options.mode == PlayMode::Free;
    state.rocketLeagueMode = options.mode == PlayMode::Football;
    switch (options.mode) {
        case PlayMode::Campaign:
            storeIfUnset(store, gameConstants::Level, 1);
            if (store.getInt(gameConstants::Level) < options.level) {
                session.transcript().line("levels up to " + std::to_string(options.level) +
                                          " unlocked for this run");
                store.setInt(gameConstants::Level, options.level);
            }
            store.setInt(gameConstants::levelPassed, 1);
            store.setInt(gameConstants::nextPressed, 1);
            store.setInt(gameConstants::currentLevel, options.level);
            break;
        case PlayMode::Free:
            store.setInt(gameConstants::freeModeCurrentLevel, 1);
            store.setInt(gameConstants::freeModeLevel, 1);
            break;
        case PlayMode::Football:
            store.setInt(gameConstants::rocketModeCurrentLevel, options.difficulty);
            store.setInt(gameConstants::rocketModeLevel, options.difficulty);
            break;
    }
}

void checkOptions(const RunOptions& options);

bool shown(const std::vector<engine::Ref<engine::GameObject>>& popups, size_t index) {
    return index < popups.size() && popups[index] && popups[index]->activeInHierarchy();
}

// The level has played out its result: the win popup is open (coins paid), or the loss has
// frozen the clock.
std::string resultReached(engine::App& app) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        return {};
    }
    if (level->gameWin && (shown(level->popUps, 0) || shown(level->popUps, 4))) {
        return "win";
    }
    if (level->gameOver && app.time().timeScale == 0.0f) {
        return "loss";
    }
    return {};
}

}  // namespace

RunOutcome playWithBot(Session& session, const RunOptions& options) {
    checkOptions(options);
    chooseLikeTheMenus(session, options);
    session.loadScene(gameplayScene);
    session.bot().enabled = true;
    std::string result;
    const bool ended = session.runUntil(
        [&] {
            result = resultReached(session.app());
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

namespace {

RunOutcome playScenario(Session& session, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw engine::Error(path.string() + ": cannot read the scenario");
    }
    const std::vector<Step> steps = parseScenario(in, path.string(), session.app().types());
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

void checkOptions(const RunOptions& options) {
    if (options.level < 1 || options.level > campaignLevels) {
        throw engine::Error("--level must be 1.." + std::to_string(campaignLevels));
    }
    if (options.difficulty < 1 || options.difficulty > footballDifficulties) {
        throw engine::Error("--difficulty must be 1.." + std::to_string(footballDifficulties));
    }
    if (!(options.frameStep > 0.0f) || options.frameStep > 1.0f) {
        throw engine::Error("--frame-step must be above 0 and at most 1 second");
    }
}

}  // namespace

RunOutcome runPlay(const RunOptions& options, std::ostream& out, std::ostream& err) {
    try {
        checkOptions(options);
        std::optional<TemporaryFolder> temporary;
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
            outcome = options.scenario ? playScenario(session, *options.scenario)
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
