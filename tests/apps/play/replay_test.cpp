/*
 * Records runs to a file of JSON lines and plays them back, expecting an untouched recording to
 * replay cleanly and an altered one to fail with a message saying where. The tests record first,
 * then may read the lines, edit them in memory and write them to a second file for the replay.
 * Three kinds of line matter here: the header on the first line, lines with a frame and its
 * inputs, and samples that carry a second, the frame they were taken at and a hash.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/replay.h"
#include "apps/play/runner.h"
#include "tests/apps/play/play_fixture.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;

// A file that cannot be opened gives an empty list, while a line that is not JSON, even a blank
// one, throws.
std::vector<nlohmann::json> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);) {
        lines.push_back(nlohmann::json::parse(text));
    }
    return lines;
}

void writeLines(const std::filesystem::path& path, const std::vector<nlohmann::json>& lines) {
    std::ofstream out(path);
    for (const nlohmann::json& line : lines) {
        // dump() without an indent keeps each value on one line, as the format needs.
        out << line.dump() << '\n';
    }
}

// Adds recording and replaying to the play fixture; both use its scratch folder, so a test's
// recordings stay its own.
class ReplayTest : public PlayTest {
protected:
    // Takes the options by value, so setting the record path leaves the caller's copy alone. A
    // failed run marks the test failed but still returns.
    play::RunOutcome record(play::RunOptions options) {
        options.record = folder / "run.jsonl";
        std::ostringstream err;
        const play::RunOutcome outcome = play::runPlay(options, transcript, err);
        EXPECT_EQ(outcome.exitCode, 0) << err.str();
        return outcome;
    }

    // Leaves the exit code to the caller, since some tests want a failure. The replay's transcript
    // goes to a local stream, apart from the one the recording wrote.
    play::RunOutcome replay(const std::filesystem::path& path, std::string& errors) {
        play::RunOptions options;
        options.replay = path;
        std::ostringstream err;
        std::ostringstream replayed;
        const play::RunOutcome outcome = play::runPlay(options, replayed, err);
        errors = err.str();
        return outcome;
    }
};

TEST_F(ReplayTest, ARecordedWinReplaysEverySecondBitForBit) {
    EXPECT_EQ(record({}).result, "win");
    const std::vector<nlohmann::json> lines = readLines(folder / "run.jsonl");
    const auto samples = std::count_if(lines.begin(), lines.end(), [](const nlohmann::json& line) {
        return line.contains("hash");
    });
    // Guards against an empty success: a recording with hardly any samples would give the replay
    // little to compare.
    EXPECT_GT(samples, 5);
    std::string errors;
    const play::RunOutcome outcome = replay(folder / "run.jsonl", errors);
    EXPECT_EQ(outcome.exitCode, 0) << errors;
    EXPECT_EQ(outcome.result, "win");
}

// A brake slammed on in place of one recorded input: the replay fails at the first second
// sampled after it, naming what moved.
TEST_F(ReplayTest, AChangedInputFailsAtTheFirstSecondAfterIt) {
    record({});
    std::vector<nlohmann::json> lines = readLines(folder / "run.jsonl");
    int64_t changedFrame = -1;
    // Alters only the first line from frame 240 on that has inputs. The second entry is the brake
    // and the last the steering, here at its upper limit of 1.0, so the line is still valid and
    // the replay has to run to find the difference.
    for (nlohmann::json& line : lines) {
        if (line.contains("frame") && line["frame"].get<int64_t>() >= 240 &&
            !line["inputs"].is_null()) {
            changedFrame = line["frame"].get<int64_t>();
            line["inputs"] = {false, true, false, 1.0};
            break;
        }
    }
    // Stops the test if no line was altered, as the replay would then rightly succeed.
    ASSERT_GE(changedFrame, 0);
    int64_t expectedSecond = -1;
    for (const nlohmann::json& line : lines) {
        // The comparison is strict: with the change at frame 240, a sample taken at frame 240 is
        // passed over and the next later one is expected to differ.
        if (line.contains("hash") && line["atFrame"].get<int64_t>() > changedFrame) {
            expectedSecond = line["second"].get<int64_t>();
            break;
        }
    }
    writeLines(folder / "changed.jsonl", lines);
    std::string errors;
    EXPECT_EQ(replay(folder / "changed.jsonl", errors).exitCode, 1);
    EXPECT_THAT(errors, HasSubstr("replay failed: second " + std::to_string(expectedSecond) +
                                  " differs: positions: "));
}

TEST_F(ReplayTest, BrokenRecordingsAreRefusedNamingTheLine) {
    record({});
    std::vector<nlohmann::json> lines = readLines(folder / "run.jsonl");
    struct Case {
        const char* name;
        std::function<void(std::vector<nlohmann::json>&)> spoil;
        const char* message;
    };
    // Messages count lines from 1 while the vector counts from 0, so all[3] is reported as ":4:".
    // The edited sample keeps its old hash, which no longer fits its contents. Level 99 is refused
    // by the range check on the option, so that message names no line.
    const Case cases[] = {
        {"foreign header", [](auto& all) { all[0]["replay"] = 7; }, ":1: not a recording"},
        {"bad steer",
         [](auto& all) {
             all[3]["inputs"] = {true, false, false, 5.0};
         },
         ":4: steer must be -1..1"},
        {"edited sample", [](auto& all) { all[2]["health"] = nlohmann::json::object(); },
         ":3: the sample does not match its hash"},
        {"bad level", [](auto& all) { all[0]["options"]["level"] = 99; }, "--level must be 1..15"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Each case spoils a fresh copy, so its message can come only from its own edit.
        std::vector<nlohmann::json> spoilt = lines;
        item.spoil(spoilt);
        writeLines(folder / "spoilt.jsonl", spoilt);
        std::string errors;
        EXPECT_EQ(replay(folder / "spoilt.jsonl", errors).exitCode, 1);
        EXPECT_THAT(errors, HasSubstr(item.message));
    }
}

TEST_F(ReplayTest, ARecordedScenarioReplaysWithoutItsFile) {
    std::ofstream(folder / "steps.txt")
        << "set-state carrierMode true\nset-key currentLevel int 1\nscene 6\nbot on\n"
           "wait 4\ninput brake 1\nwait 1\n";
    play::RunOptions options;
    options.scenario = folder / "steps.txt";
    record(options);
    // With the steps file gone, the replay can succeed only from what the recording itself holds.
    std::filesystem::remove(folder / "steps.txt");
    std::string errors;
    EXPECT_EQ(replay(folder / "run.jsonl", errors).exitCode, 0) << errors;
}

}  // namespace
}  // namespace play_test
