// The headless runner: plays the game's scene files with real physics at full speed (or paced
// by the wall clock), driven by a bot or a scenario script, and prints a transcript.

#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "apps/play/runner.h"

int main(int argc, char** argv) {
    play::RunOptions options;
    CLI::App cli{"Plays the game headless and prints what happens."};
    const std::map<std::string, play::PlayMode> modes = {{"campaign", play::PlayMode::Campaign},
                                                         {"free", play::PlayMode::Free},
                                                         {"football", play::PlayMode::Football}};
    std::string mode = "campaign";
    cli.add_option("--mode", mode, "campaign, free or football")
        ->check(CLI::IsMember({"campaign", "free", "football"}))
        ->capture_default_str();
    cli.add_option("--level", options.level, "campaign level 1..15")->capture_default_str();
    cli.add_option("--difficulty", options.difficulty, "football difficulty 1..3")
        ->capture_default_str();
    cli.add_option("--car", options.car, "vehicle index (0 is owned on a fresh install)");
    cli.add_option("--seed", options.seed, "random seed")->capture_default_str();
    cli.add_option("--content", options.contentDir, "content folder (scene files)")
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "folder of the settings store (default: a fresh temporary folder)");
    cli.add_option("--frame-step", options.frameStep, "seconds per frame (default 1/60)");
    cli.add_flag("--realtime", options.realtime, "pace frames by the wall clock");
    cli.add_option("--scenario", options.scenario, "scenario file to run instead of the bot");
    cli.add_option("--dump-state", options.dumpState, "write the final state as JSON here");
    cli.add_option("--timeout", options.timeout, "device seconds a bot run may take")
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    options.mode = modes.at(mode);
    return play::runPlay(options, std::cout, std::cerr).exitCode;
}
