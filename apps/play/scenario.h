#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/types.h"

namespace play {

class Session;

// A scenario that cannot be read or whose step failed. The message names the scenario, the
// line and, for a failed check, the condition and the actual value.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `key KEY OP VALUE`, `state FIELD OP VALUE`, `field Type.field OP VALUE`, `active PATH`,
// `inactive PATH`, `log "TEXT"`.
struct Condition {
    enum class Kind { Key, State, Field, Active, Inactive, Log };
    Kind kind = Kind::Key;
    std::string subject;  // key, field, Type.field, object path or log text
    std::string op;       // == != < <= > >=
    nlohmann::json value;
};

struct Step {
    enum class Command {
        Scene,
        Wait,
        Frames,
        Until,
        Call,
        Press,
        SetKey,
        SetState,
        SetField,
        Input,
        Bot,
        Online,
        Expect
    };
    int line = 0;
    std::string text;  // the line as written, for messages
    Command command = Command::Scene;
    std::vector<std::string> words;  // the arguments after the command
    // What the arguments say, read and range-checked once when the file is checked:
    Condition condition;        // until, expect
    double timeout = 600.0;     // until: device seconds
    double number = 0.0;        // wait: seconds; input: the value; set-key: the value
    int count = 0;              // scene: the build index; frames: the count
    bool flag = false;          // bot: on; online: true; set-key: an int key
    engine::Argument argument;  // call: converted as the method takes it
    nlohmann::json value;       // set-state, set-field
};

// Bounds that keep a step finite: a step runs at most an hour of device time or a million
// frames.
inline constexpr double longestStepSeconds = 3600.0;
inline constexpr int mostStepFrames = 1'000'000;
inline constexpr int highestBuildIndex = 999;

// Reads a scenario: one step per line, '#' starts a comment, blank lines are skipped. Every
// line is checked here (types, fields and methods against `types`), so a typo fails before
// anything runs.
std::vector<Step> parseScenario(std::istream& in, const std::string& name,
                                const engine::TypeRegistry& types);

// Whether a condition holds now, and what was found (for messages).
struct Evaluation {
    bool holds = false;
    std::string actual;
};
Evaluation evaluate(Session& session, const Condition& condition);

// Runs the steps in order; the first failure throws ScenarioFailure.
void runScenario(Session& session, const std::vector<Step>& steps, const std::string& name);

}  // namespace play
