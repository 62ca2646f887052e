/*
 * Describes the runner's command line to CLI11 and turns a parsed one into a run. playMain() has
 * addRunOptions() tie each option to a field of its RunOptions, which must therefore outlive the
 * parse, and calls runPlay() only when parseCommandLine() gives no status. The common options are
 * added first because the exclusion rules for --replay look some of them up by name.
 */
#include "apps/play/command_line.h"

#include <string>

#include "apps/play/common_options.h"
#include "apps/play/option_checks.h"

namespace play {
namespace {

std::string missionList() {
    std::string list;
    for (const std::string& name : missionNames) {
        // The separator goes before every name but the first, so two names a and b give "a, b".
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

}  // namespace

void addRunOptions(CLI::App& cli, RunOptions& options) {
    addCommonOptions(cli, options);
    cli.add_option("--frame-step", options.frameStep, "seconds per frame (default 1/60)")
        ->check(numberIn(shortestFrameStep, longestFrameStep));
    cli.add_flag("--realtime", options.realtime, "pace frames by the wall clock");
    CLI::Option* scenario =
        cli.add_option("--scenario", options.scenario, "scenario file to run instead of the bot")
            ->check(regularFile());
    CLI::Option* mission = cli.add_option("--mission", options.mission,
                                          "mission level to play with the bot: " + missionList())
                               ->check(CLI::IsMember(missionNames))
                               ->type_name("NAME");
    // CLI11 records an exclusion on both options, so the clash is refused whichever of the two is
    // typed first.
    cli.add_flag("--from-menu", options.fromMenu,
                 "walk from the main menu through the screens' buttons to the chosen level")
        ->excludes(scenario)
        ->excludes(mission);
    cli.add_flag("--monkey", options.monkey,
                 "from the main menu, tap, press and hold whatever the screens show, at random, "
                 "until --timeout")
        ->excludes(scenario)
        ->excludes(cli.get_option("--from-menu"));
    // get_option() throws for a name not yet added, so this has to stay below the --monkey flag.
    cli.add_option("--monkey-transcript", options.monkeyTranscript,
                   "with --monkey: write the game's whole transcript to this file")
        ->check(outputFile())
        ->needs(cli.get_option("--monkey"));
    cli.add_flag("--stats", options.stats,
                 "after every scene load and at the end, write what the run holds: objects, "
                 "timers, sequences, tweens, log lines, memory");
    cli.add_flag("--check-content", options.checkContent,
                 "read and check every scene file of the build, then exit");
    cli.add_option("--dump-state", options.dumpState, "write the final state as JSON here")
        ->check(outputFile());
    cli.add_option("--timeout", options.timeout, "device seconds a bot run may take")
        ->check(numberIn(shortestTimeout, longestTimeout))
        ->capture_default_str();
    cli.add_option("--bot-skill", options.botSkill,
                   "how well the driving bot plays, 0 (a beginner) .. 1 (a good player)")
        ->check(numberIn(0.0, 1.0))
        ->capture_default_str();
    cli.add_option("--record", options.record,
                   "write what drove the run and a state hash every game second to this file")
        ->check(outputFile());
    CLI::Option* replay =
        cli.add_option("--replay", options.replay,
                       "play a recorded run again without the bot, checking every second")
            ->check(regularFile());
    // A replay takes the whole set-up from its recording.
    for (const char* setUp : {"--record", "--scenario", "--mission", "--mode", "--level",
                              "--difficulty", "--car", "--seed", "--data-dir", "--frame-step",
                              "--timeout", "--from-menu", "--bot-skill", "--monkey"}) {
        // Each name in the list must already be registered, or get_option() throws on every start,
        // even without --replay. Options not listed, such as --content and --stats, can still be
        // given with a replay.
        replay->excludes(cli.get_option(setUp));
    }
}

int playMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    RunOptions options;
    CLI::App cli{"Plays the game headless and prints what happens."};
    addRunOptions(cli, options);
    // A status here means that parsing already settled the run, as with --help or a refused value,
    // so nothing is played.
    if (const std::optional<int> status = parseCommandLine(cli, argc, argv, out, err)) {
        return *status;
    }
    return runPlay(options, out, err).exitCode;
}

}  // namespace play
