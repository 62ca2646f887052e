// The headless runner: plays the game's scene files with real physics at full speed (or paced
// by the wall clock), driven by a bot or a scenario script, and prints a transcript.

#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/play/common_options.h"
#include "apps/play/runner.h"

int main(int argc, char** argv) {
    play::RunOptions options;
    CLI::App cli{"Plays the game headless and prints what happens."};
    play::addCommonOptions(cli, options);
    cli.add_option("--frame-step", options.frameStep, "seconds per frame (default 1/60)");
    cli.add_flag("--realtime", options.realtime, "pace frames by the wall clock");
    cli.add_option("--scenario", options.scenario, "scenario file to run instead of the bot");
    cli.add_option("--dump-state", options.dumpState, "write the final state as JSON here");
    cli.add_option("--timeout", options.timeout, "device seconds a bot run may take")
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    return play::runPlay(options, std::cout, std::cerr).exitCode;
}
