#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/play/menu_choices.h"
#include "engine/core/app.h"

namespace play {

// Bounds that keep every run finite: below a millisecond per frame a long wait is millions of
// frames (and at 1e-30 the clock stops advancing); a bot run longer than an hour of device time
// is a stuck run.
inline constexpr double shortestFrameStep = 0.001;
inline constexpr double longestFrameStep = 1.0;
inline constexpr double shortestTimeout = 1.0;
inline constexpr double longestTimeout = 3600.0;

// The mission levels the runner can open by name; each is the scene "NAME" + "Mission" of the
// build list.
inline const std::vector<std::string> missionNames = {"course", "escape", "race"};

// The build index of the mission level `mission` ("NAME" + "Mission"); an Error when the build
// has none.
int missionScene(engine::App& app, const std::string& mission);
// Whether a build-list scene name is a mission level's.
bool isMissionScene(const std::string& sceneName);
// Mission levels are no car mode: the mode flags the menus stored are cleared.
void chooseNoCarMode();

struct RunOptions : CommonOptions {
    float frameStep = 1.0f / 60.0f;
    bool realtime = false;
    std::optional<std::filesystem::path> scenario;
    std::optional<std::filesystem::path> dumpState;
    // Device seconds a bot run may take before it counts as failed.
    double timeout = 900.0;
    // A mission level to play with the bot instead of the chosen mode's level.
    std::optional<std::string> mission;
    // Walk from the main menu through the screens' buttons instead of storing their choices.
    bool fromMenu = false;
    // Press whatever the screens show, at random, from the main menu on (apps/play/monkey.h).
    bool monkey = false;
    // The monkey's run writes the game's whole transcript here (its own account goes to the
    // output).
    std::optional<std::filesystem::path> monkeyTranscript;
    // Read and check every scene file of the build, then exit, instead of playing.
    bool checkContent = false;
    // How well the driving bot plays, 0 (a beginner) .. 1 (a good player).
    float botSkill = 1.0f;
    // Write what drove the run, with a state sample every second of game time, to this file.
    std::optional<std::filesystem::path> record;
    // Write what the run holds (objects, timers, memory...) after every scene load and at the end.
    bool stats = false;
    // Play a recorded run again without the bot, checking every second against the recording.
    std::optional<std::filesystem::path> replay;
};

// What the level ended with, for a bot run: "win", "loss", or "timeout".
struct RunOutcome {
    int exitCode = 0;
    std::string result;
    double deviceSeconds = 0.0;  // device time the run played
};

class Session;

// "win" once the level's win popup is open (coins paid), "loss" once a loss has frozen the
// clock, empty while the level plays (or when no level runs).
std::string levelResult(engine::App& app);

// Stores what the shirt shop, the garage and the mode and level screens would store on the way to
// the chosen level, loads the gameplay scene and lets the bot play it to its result (or the
// timeout). Writes the summary to the transcript.
RunOutcome playWithBot(Session& session, const RunOptions& options);
// The two halves of playWithBot: the choices stored and the gameplay scene's first frame run,
// then the bot's play to the result.
void openLevel(Session& session, const RunOptions& options);
RunOutcome botPlaysToTheResult(Session& session, const RunOptions& options);

// Stores the menus' choices for the car, loads the mission level (played in no car mode) and
// lets the bot play it to its result or the timeout.
RunOutcome playMission(Session& session, const RunOptions& options);

// One run: a scenario, or the bot playing the chosen mode and level from the menus' choices.
// Writes the transcript to `out` and failures to `err`. Exit code 0 when the run ended as it
// should (the level reached a result; every scenario step passed), 1 otherwise.
RunOutcome runPlay(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace play
