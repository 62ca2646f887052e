/*
 * Passes argument lists to the runner's playMain inside the test process and judges each run by
 * its exit status and the text it leaves in two streams, transcript for normal output and err for
 * complaints. The fixture's play() turns readable arguments into an argv, filling in the scratch
 * folder on the way. A table drives the refusals, while separate tests cover help, scenarios
 * without steps and an unreadable scenario. The last test goes to runPlay directly, past the
 * command line. Both streams collect text across calls, so loops over several runs empty err
 * before each one.
 */
#include <unistd.h>

#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/command_line.h"
#include "tests/apps/play/play_fixture.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;

// The message is a fragment looked for anywhere in stderr, so a case can pin just the bound or the
// quoted value that matters to it.
struct BadCommandLine {
    std::vector<std::string> arguments;  // "{folder}" stands for the test's scratch folder
    std::string message;
};

class CommandLineTest : public PlayTest {
protected:
    // Runs the runner's main on the arguments; the exit status, with stderr kept in `err`.
    int play(std::vector<std::string> arguments) {
        // By convention argv[0] is the program's name, so the arguments under test start at index
        // 1. The insertion comes before any pointer is taken, since it may move the strings.
        arguments.insert(arguments.begin(), "play");
        std::vector<const char*> argv;
        // Taken by reference so that the expanded text stays in the vector, which outlives the
        // call that reads the pointers.
        for (std::string& argument : arguments) {
            const size_t at = argument.find("{folder}");
            if (at != std::string::npos) {
                // 8 is the length of "{folder}"; only its first occurrence in an argument is
                // replaced. The pointer is taken afterwards because replacing can reallocate the
                // text.
                argument.replace(at, 8, folder.string());
            }
            argv.push_back(argument.c_str());
        }
        return play::playMain(static_cast<int>(argv.size()), argv.data(), transcript, err);
    }

    std::ostringstream err;
};

TEST_F(CommandLineTest, BadOptionsAreRefusedWithTheValueAndStatusOne) {
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // first case runs.
    std::ofstream(folder / "file.txt") << "x\n";
    std::filesystem::create_directories(folder / "dir");
    // Numeric cases sit just outside a range or cannot be parsed whole: 0 and 16 surround 1..15,
    // and 18446744073709551616 is one more than 64 unsigned bits hold.
    const std::vector<BadCommandLine> cases = {
        {{"--level", "0"}, "'0' is not a whole number in 1..15"},
        {{"--level", "16"}, "in 1..15"},
        {{"--level", "3000000000"}, "'3000000000' is not a whole number"},
        {{"--level", "1.5"}, "'1.5' is not a whole number"},
        {{"--difficulty", "4"}, "in 1..3"},
        {{"--car", "-1"}, "in 0..5"},
        {{"--car", "6"}, "in 0..5"},
        {{"--seed", "-1"}, "'-1' is not a whole number in 0..18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "is not a whole number"},
        {{"--frame-step", "1e-12"}, "'1e-12' is not a number in 0.001..1"},
        {{"--frame-step", "1e-30"}, "is not a number in 0.001..1"},
        {{"--frame-step", "0"}, "is not a number in 0.001..1"},
        {{"--frame-step", "nan"}, "'nan' is not a number"},
        {{"--frame-step", "2"}, "is not a number in 0.001..1"},
        {{"--timeout", "nan"}, "'nan' is not a number in 1..3600"},
        {{"--timeout", "-1"}, "'-1' is not a number in 1..3600"},
        {{"--timeout", "inf"}, "is not a number"},
        {{"--timeout", "1e12"}, "is not a number"},
        {{"--timeout", "10s"}, "'10s' is not a number"},
        {{"--promo-url", "file:///etc/passwd"}, "not an http or https address"},
        {{"--promo-url", "http://a.org/x y"}, "not an http or https address"},
        {{"--scenario", "{folder}/dir"}, "dir' is not a regular file"},
        {{"--scenario", "{folder}/missing.txt"}, "missing.txt' does not exist"},
        {{"--scenario", "/dev/null"}, "'/dev/null' is not a regular file"},
        {{"--content", "{folder}/missing"}, "missing' is not a folder"},
        {{"--content", "{folder}/file.txt"}, "file.txt' is not a folder"},
        {{"--data-dir", "{folder}/file.txt"}, "file.txt' is not a folder"},
        {{"--dump-state", "{folder}/dir"}, "dir' is not a regular file"},
        {{"--dump-state", "{folder}/missing/state.json"}, "is not in an existing folder"},
        {{"--mode", "race"}, "--mode"},
        {{"--monkey", "--from-menu"}, "--from-menu excludes --monkey"},
        {{"--monkey", "--scenario", "{folder}/file.txt"}, "excludes"},
        {{"--monkey", "--mission", "maze"}, "--mission"},
        {{"--monkey-transcript", "{folder}/m.txt"}, "--monkey-transcript requires --monkey"},
        {{"--level"}, "--level"},
        {{"--bogus"}, "--bogus"},
        {{"--level", std::string(100000, '7')}, "..."},
    };
    for (const BadCommandLine& bad : cases) {
        // The second argument is cut to 40 characters because one case passes 100000 digits.
        SCOPED_TRACE(bad.arguments.front() + " " +
                     (bad.arguments.size() > 1 ? bad.arguments[1].substr(0, 40) : ""));
        // Without this, a message left by an earlier case could satisfy the check.
        err.str("");
        EXPECT_EQ(play(bad.arguments), 1);
        EXPECT_THAT(err.str(), HasSubstr(bad.message));
        EXPECT_LT(err.str().size(), 1000u) << "a long value is echoed whole";
    }
}

TEST_F(CommandLineTest, HelpExitsZeroAndNamesTheOptions) {
    // Help is expected on the normal output, not among the errors.
    EXPECT_EQ(play({"--help"}), 0);
    EXPECT_THAT(transcript.str(), HasSubstr("--frame-step"));
    EXPECT_THAT(transcript.str(), HasSubstr("--scenario"));
}

TEST_F(CommandLineTest, ScenarioFilesThatHoldNoStepsFail) {
    std::ofstream(folder / "empty.txt") << "";
    std::ofstream(folder / "comments.txt") << "# nothing to do\n\n";
    for (const char* name : {"empty.txt", "comments.txt"}) {
        SCOPED_TRACE(name);
        err.str("");
        EXPECT_EQ(play({"--scenario", "{folder}/" + std::string(name)}), 1);
        EXPECT_THAT(err.str(), HasSubstr("the scenario has no steps"));
        EXPECT_THAT(transcript.str(), ::testing::Not(HasSubstr("scenario passed")));
    }
}

TEST_F(CommandLineTest, UnreadableScenarioFails) {
    const std::filesystem::path path = folder / "locked.txt";
    std::ofstream(path) << "frames 1\n";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Some accounts, such as root, can open a file whose permissions are all cleared; the
    // condition under test cannot be set up there, so the test is skipped.
    if (std::ifstream(path)) {
        GTEST_SKIP() << "running with rights that read any file";
    }
    EXPECT_EQ(play({"--scenario", path.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("cannot read the scenario"));
}

// A scenario run straight through runPlay (as tests and tools do) gets the same check.
TEST_F(CommandLineTest, AFolderGivenAsScenarioFailsInTheLibraryToo) {
    play::RunOptions options;
    // Set on the options directly, so play() and its argument parsing take no part.
    options.scenario = folder;
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
    EXPECT_THAT(err.str(), HasSubstr("the scenario is not a regular file"));
}

}  // namespace
}  // namespace play_test
