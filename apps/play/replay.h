#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/play/bot.h"

namespace play {

class Session;

// One second of play as a replay checks it: the pose and velocity of every body, the health of
// every car and the game's counters. Floats are kept whole, so equal samples mean bit-equal
// states.
struct StateSample {
    int64_t second = 0;
    int64_t frame = 0;                                    // frames run when the sample was taken
    nlohmann::json positions = nlohmann::json::object();  // path: [position, rotation, velocity]
    nlohmann::json health = nlohmann::json::object();     // path: current health
    nlohmann::json counters = nlohmann::json::object();   // game state and level controller

    // FNV-1a over the sample's parts, as 16 hex digits.
    std::string hash() const;
};

StateSample sampleState(Session& session, int64_t second, int64_t frame);

// What a replayed second has that its recording has not, in words ("health: ... recorded 40,
// replayed 38"); empty when the two are the same.
std::string describeDifference(const StateSample& recorded, const StateSample& replayed);

// The bot's inputs from one frame on, until the next change: `pedals` empty where the bot did
// not drive (switched off, no car, a car that cannot be driven).
struct InputChange {
    int64_t frame = 0;
    std::optional<Pedals> pedals;
};

// What drove a run, as a file: the options that set it up (a scenario's text included), the
// bot's inputs as they changed, and a sample of the game state every second of game time.
struct Recording {
    nlohmann::json options = nlohmann::json::object();
    std::vector<InputChange> inputs;
    std::vector<StateSample> samples;
};

// Reads a recording; throws engine::Error naming the file and line of anything unreadable.
Recording readRecording(const std::filesystem::path& path);

// Writes a recording line by line as the run goes, so a run that ends badly keeps what it did.
class Recorder {
public:
    Recorder(const std::filesystem::path& path, const nlohmann::json& options);

    void input(int64_t frame, const std::optional<Pedals>& pedals);
    void sample(const StateSample& sample);

private:
    void write(const nlohmann::json& line);

    std::filesystem::path path_;
    std::ofstream out_;
    std::optional<std::optional<Pedals>> last_;
};

// The first second at which a replay and its recording part, with what differs.
class ReplayMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drives a run from a recording in place of the bot and checks every second against it.
class Playback {
public:
    explicit Playback(Recording recording);

    // The bot's inputs recorded for `frame`, if it drove then.
    std::optional<Pedals> inputsFor(int64_t frame);
    // Throws ReplayMismatch when the sample differs from the recorded one.
    void check(const StateSample& sample);
    // Throws ReplayMismatch when the recording holds seconds the replay never reached.
    void finish(int64_t lastSecond) const;

private:
    Recording recording_;
    size_t nextInput_ = 0;
    std::optional<Pedals> current_;
};

}  // namespace play
