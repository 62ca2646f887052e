/*
 * Records a run as one JSON value per line and checks a later run against it. The first line holds
 * the format version and options; after it come input changes keyed by frame and state samples
 * keyed by second. Recorder writes these lines, readRecording validates them into a Recording, and
 * Playback hands the inputs back frame by frame while comparing fresh samples with the recorded
 * ones. Samples are compared by hash first, and their contents are searched only to word a
 * mismatch. Comparison is exact, with no tolerance for floating-point drift.
 */
#include "apps/play/replay.h"

#include <cstdio>
#include <map>

#include "apps/play/session.h"
#include "engine/core/check.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/carHealth.h"

using namespace game;

namespace play {
namespace {

// Written into the first line and required again on reading, so raising it makes every earlier
// recording unreadable.
constexpr int formatVersion = 1;

// Passing an earlier result as `hash` continues it, which chains several texts into one value. The
// multiplication wraps at 64 bits by design. Changing either constant would invalidate the hashes
// stored in existing recordings.
uint64_t fnv1a(const std::string& text, uint64_t hash = 1469598103934665603ull) {
    for (const unsigned char byte : text) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// A path for every object, made unique where two objects share one.
std::string uniquePath(const engine::GameObject& object, std::map<std::string, int>& seen) {
    std::string path = object.path();
    // A new key starts at 0, so the first object keeps its plain path and the next two with that
    // path get "#1" and "#2". The suffix therefore depends on the order in which the objects are
    // visited.
    const int count = seen[path]++;
    return count == 0 ? path : path + "#" + std::to_string(count);
}

// Ten numbers in a fixed order: position x, y, z, rotation x, y, z, w, then velocity x, y, z.
// Reordering them would make old recordings differ from every replay.
nlohmann::json pose(const engine::GameObject& object, const engine::Rigidbody& body) {
    const glm::vec3 position = object.transform().position();
    const glm::quat rotation = object.transform().rotation();
    const glm::vec3 velocity = body.velocity();
    return {position.x, position.y, position.z, rotation.x, rotation.y,
            rotation.z, rotation.w, velocity.x, velocity.y, velocity.z};
}

// Null stays distinct from four released values, so a frame without pedals does not come back as
// one with all pedals up.
nlohmann::json pedalsToJson(const std::optional<Pedals>& pedals) {
    if (!pedals) {
        return nullptr;
    }
    return {pedals->throttle, pedals->brake, pedals->reverse, pedals->steer};
}

std::optional<Pedals> pedalsFromJson(const nlohmann::json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_array() || value.size() != 4 || !value[0].is_boolean() ||
        !value[1].is_boolean() || !value[2].is_boolean() || !value[3].is_number()) {
        throw std::runtime_error("inputs must be null or [throttle, brake, reverse, steer]");
    }
    Pedals pedals;
    pedals.throttle = value[0].get<bool>();
    pedals.brake = value[1].get<bool>();
    pedals.reverse = value[2].get<bool>();
    pedals.steer = value[3].get<float>();
    // Written as a negated range so that NaN would be refused as well.
    if (!(pedals.steer >= -1.0f && pedals.steer <= 1.0f)) {
        throw std::runtime_error("steer must be -1..1");
    }
    return pedals;
}

StateSample sampleFromJson(const nlohmann::json& line) {
    StateSample sample;
    sample.second = line.at("second").get<int64_t>();
    sample.frame = line.at("atFrame").get<int64_t>();
    sample.positions = line.at("positions");
    sample.health = line.at("health");
    sample.counters = line.at("counters");
    if (!sample.positions.is_object() || !sample.health.is_object() ||
        !sample.counters.is_object()) {
        throw std::runtime_error("positions, health and counters must be objects");
    }
    // Recomputing the hash catches a line that was edited or damaged. It works on parsed data
    // because nlohmann::json keeps object keys sorted and prints numbers so that they read back
    // equal.
    if (line.at("hash").get<std::string>() != sample.hash()) {
        throw std::runtime_error("the sample does not match its hash");
    }
    return sample;
}

// The first entry of one part that differs, in words.
std::string partDifference(const char* part, const nlohmann::json& recorded,
                           const nlohmann::json& replayed) {
    for (const auto& [key, value] : recorded.items()) {
        if (!replayed.contains(key)) {
            return std::string(part) + ": " + key + " is gone";
        }
        if (replayed.at(key) != value) {
            return std::string(part) + ": " + key + " recorded " + value.dump() + ", replayed " +
                   replayed.at(key).dump();
        }
    }
    // The first pass finds missing and changed entries; this one can only find entries that the
    // replay added.
    for (const auto& [key, value] : replayed.items()) {
        if (!recorded.contains(key)) {
            return std::string(part) + ": " + key + " is new";
        }
    }
    return {};
}

}  // namespace

// Covers the three state parts in this order, but not `second` or `frame`. The buffer holds 16 hex
// digits and the terminator.
std::string StateSample::hash() const {
    uint64_t value = fnv1a(positions.dump());
    value = fnv1a(health.dump(), value);
    value = fnv1a(counters.dump(), value);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

StateSample sampleState(Session& session, int64_t second, int64_t frame) {
    StateSample sample;
    sample.second = second;
    sample.frame = frame;
    // Separate counts per part keep a car's health key independent of how many bodies share its
    // path.
    std::map<std::string, int> seenBodies;
    std::map<std::string, int> seenCars;
    for (const auto& object : session.app().scene().objects()) {
        // Inactive objects are left out, so one that is switched off in the replay alone is
        // reported as gone.
        if (!object->activeInHierarchy()) {
            continue;
        }
        if (const auto* body = object->getComponent<engine::Rigidbody>()) {
            sample.positions[uniquePath(*object, seenBodies)] = pose(*object, *body);
        }
        if (const auto* health = object->getComponent<carHealth>()) {
            sample.health[uniquePath(*object, seenCars)] = health->currentHealth;
        }
    }
    const nlohmann::json dump = session.stateDump();
    sample.counters["gameState"] = dump["gameState"];
    sample.counters["controller"] = dump["controller"];
    return sample;
}

// Reports one difference only, with positions before health and counters: if a car both moved and
// lost health, only its position is named.
std::string describeDifference(const StateSample& recorded, const StateSample& replayed) {
    for (const auto& [part, mine, theirs] :
         {std::tuple{"positions", &recorded.positions, &replayed.positions},
          std::tuple{"health", &recorded.health, &replayed.health},
          std::tuple{"counters", &recorded.counters, &replayed.counters}}) {
        const std::string difference = partDifference(part, *mine, *theirs);
        if (!difference.empty()) {
            return difference;
        }
    }
    return {};
}

Recording readRecording(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw engine::Error(path.string() + ": cannot read the recording");
    }
    Recording recording;
    std::string text;
    int lineNumber = 0;
    // The try block spans parsing and validation, so whatever fails is rethrown with the path and
    // the line it happened on.
    try {
        while (std::getline(in, text)) {
            ++lineNumber;
            const nlohmann::json line = nlohmann::json::parse(text);
            if (lineNumber == 1) {
                // A missing version reads as 0, which never equals formatVersion, so it is refused
                // like a wrong one.
                if (line.value("replay", 0) != formatVersion || !line.contains("options") ||
                    !line["options"].is_object()) {
                    throw std::runtime_error("not a recording of this runner (version " +
                                             std::to_string(formatVersion) + ")");
                }
                recording.options = line["options"];
            } else if (line.contains("frame")) {
                const int64_t frame = line.at("frame").get<int64_t>();
                // Frames must rise strictly: 5 after 5 is refused. Playback::inputsFor walks the
                // list forward once and relies on this order.
                if (frame < 0 ||
                    (!recording.inputs.empty() && frame <= recording.inputs.back().frame)) {
                    throw std::runtime_error("frames must rise");
                }
                recording.inputs.push_back({frame, pedalsFromJson(line.at("inputs"))});
            } else {
                // Any later line without a "frame" key is taken as a sample, which is why samples
                // store their frame under "atFrame".
                recording.samples.push_back(sampleFromJson(line));
            }
        }
    } catch (const std::exception& error) {
        throw engine::Error(path.string() + ":" + std::to_string(lineNumber) + ": " + error.what());
    }
    if (lineNumber == 0) {
        throw engine::Error(path.string() + ": the recording is empty");
    }
    return recording;
}

Recorder::Recorder(const std::filesystem::path& path, const nlohmann::json& options)
    : path_(path), out_(path) {
    if (!out_) {
        throw engine::Error(path.string() + ": cannot write the recording");
    }
    // Written during construction so that the header comes before any input or sample, as
    // readRecording requires.
    write({{"replay", formatVersion}, {"options", options}});
}

// Writes a line only when the inputs change: a pedal held from frame 10 to 50 gives one line, at
// frame 10. `last_` is an optional around an optional; while the outer one is empty nothing has
// been written yet, so the first call always writes, even for null inputs.
void Recorder::input(int64_t frame, const std::optional<Pedals>& pedals) {
    const bool same =
        last_ && last_->has_value() == pedals.has_value() &&
        (!pedals || (pedals->throttle == (*last_)->throttle && pedals->brake == (*last_)->brake &&
                     pedals->reverse == (*last_)->reverse && pedals->steer == (*last_)->steer));
    if (same) {
        return;
    }
    last_ = pedals;
    write({{"frame", frame}, {"inputs", pedalsToJson(pedals)}});
}

void Recorder::sample(const StateSample& sample) {
    write({{"second", sample.second},
           {"atFrame", sample.frame},
           {"hash", sample.hash()},
           {"positions", sample.positions},
           {"health", sample.health},
           {"counters", sample.counters}});
}

void Recorder::write(const nlohmann::json& line) {
    out_ << line.dump() << '\n';
    // Flushing each line hands it to the system at once, so a run that crashes keeps the lines
    // before the crash, and a write error shows in the test below.
    out_.flush();
    if (!out_) {
        throw engine::Error(path_.string() + ": cannot write the recording");
    }
}

Playback::Playback(Recording recording) : recording_(std::move(recording)) {}

// Each recorded entry holds until the next one: with entries at frames 0 and 40, frames 0 to 39
// get the first and later frames the second. The cursor never moves back, so frames must be asked
// for in rising order; skipped frames are caught up by the loop.
std::optional<Pedals> Playback::inputsFor(int64_t frame) {
    while (nextInput_ < recording_.inputs.size() && recording_.inputs[nextInput_].frame <= frame) {
        current_ = recording_.inputs[nextInput_].pedals;
        ++nextInput_;
    }
    return current_;
}

// Pairs samples by second alone; the frame each was taken at is not compared. A second missing
// from the recording counts as a mismatch, which also catches a replay that samples beyond the
// recording's end.
void Playback::check(const StateSample& sample) {
    const auto recorded = std::find_if(
        recording_.samples.begin(), recording_.samples.end(),
        [&](const StateSample& candidate) { return candidate.second == sample.second; });
    if (recorded == recording_.samples.end()) {
        throw ReplayMismatch("second " + std::to_string(sample.second) +
                             " was never reached by the recorded run");
    }
    if (recorded->hash() != sample.hash()) {
        throw ReplayMismatch("second " + std::to_string(sample.second) +
                             " differs: " + describeDifference(*recorded, sample));
    }
}

// Covers the opposite case to check(): a replay that stopped early. With a last recorded sample at
// second 30 and a `lastSecond` of 25 it throws; a recording without samples passes.
void Playback::finish(int64_t lastSecond) const {
    if (!recording_.samples.empty() && recording_.samples.back().second > lastSecond) {
        throw ReplayMismatch("the replay ended at second " + std::to_string(lastSecond) +
                             ", the recording goes on to second " +
                             std::to_string(recording_.samples.back().second));
    }
}

}  // namespace play
