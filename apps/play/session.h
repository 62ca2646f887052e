#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/play/bot.h"
#include "apps/play/transcript.h"
#include "engine/core/app.h"

namespace play {

class Playback;
class Recorder;

struct SessionOptions {
    uint64_t seed = 1;
    std::filesystem::path contentDir = CARCOMBAT_CONTENT_DIR;
    // Folder of the settings store (settings.db); made when missing.
    std::filesystem::path dataDir;
    float frameStep = 1.0f / 60.0f;
    // Pace frames by the wall clock instead of running at full speed.
    bool realtime = false;
    // How well the driving bot plays, 0..1.
    float botSkill = 1.0f;
    // The cross-promotion list's address, replacing the content's (empty: the content's).
    std::string promoUrl;
    // A "stats:" line (apps/play/run_stats.h) after the first frame of every scene load and at
    // the end of the session.
    bool stats = false;
};

// One run of the game: the App with every type registered, the build's scenes loaded from
// content, the settings store in the data folder, real physics, a manual clock of fixed frames,
// the driving bot, inputs held by a scenario, and the transcript.
class Session {
public:
    Session(const SessionOptions& options, std::ostream& out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::App& app() { return *app_; }
    Transcript& transcript() { return *transcript_; }
    DrivingBot& bot() { return bot_; }
    float frameStep() const { return options_.frameStep; }
    // Device time since the run began.
    double deviceTime() const { return app_->time().unscaledTime; }

    // Loads the scene and runs one frame, so that its components have started.
    void loadScene(int buildIndex);
    void frame();
    void frames(int64_t count);
    // Whole frames covering `seconds` of device time, whatever the time scale.
    void seconds(double seconds);
    // Runs frames until `done` holds (checked before each frame); false if `timeout` seconds of
    // device time pass first or the game quits the application.
    bool runUntil(const std::function<bool()>& done, double timeout);

    // Holds an input until changed: "throttle", "steer", "brake", "reverse" on the player's car,
    // any other name as an input axis.
    void holdInput(const std::string& name, float value);

    // {"store": {key: value}, "gameState": {field: value}, "controller": {field: value}}.
    nlohmann::json stateDump();

    // Records the bot's inputs and a state sample every second of game time to `recorder`.
    void record(Recorder& recorder) { recorder_ = &recorder; }
    // Drives the car from `playback` instead of the bot and checks every second against it.
    void replay(Playback& playback) { playback_ = &playback; }
    // The last whole second of game time sampled for a recording or replay (-1: none yet).
    int64_t lastSampledSecond() const { return lastSampled_; }

private:
    void driveCar();
    void sampleSecond();
    void applyHeldInputs();
    void pace();
    void statsAfterLoad(int64_t loadsBefore);

    SessionOptions options_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<Transcript> transcript_;
    DrivingBot bot_;
    std::map<std::string, float> held_;
    std::chrono::steady_clock::time_point started_;
    int64_t framesRun_ = 0;
    Recorder* recorder_ = nullptr;
    Playback* playback_ = nullptr;
    int64_t lastSampled_ = -1;
    int64_t statsLoads_ = 0;  // the scene load the last stats line was written for
};

}  // namespace play
