// The desktop window: plays the game's scene files with the wall clock, draws the scene and
// the game's UI, and drives the player's car from the keyboard.

#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "apps/desktop/desktop_app.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    CLI::App cli{"Shows the game in a window."};
    const std::map<std::string, play::PlayMode> modes = {{"campaign", play::PlayMode::Campaign},
                                                         {"free", play::PlayMode::Free},
                                                         {"football", play::PlayMode::Football}};
    cli.add_option("--mode", options.mode, "campaign, free or football")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    cli.add_option("--level", options.level, "campaign level 1..15")->capture_default_str();
    cli.add_option("--difficulty", options.difficulty, "football difficulty 1..3")
        ->capture_default_str();
    cli.add_option("--car", options.car, "vehicle index (0 is owned on a fresh install)");
    cli.add_option("--seed", options.seed, "random seed")->capture_default_str();
    cli.add_option("--content", options.contentDir, "content folder (scene files)")
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "folder of the settings store (default: a fresh temporary folder)");
    cli.add_option("--scene", options.scene, "build index to open instead of the chosen level");
    cli.add_option("--select", options.select, "object path to show in the inspector");
    cli.add_flag("--bot", options.bot, "let the driving bot steer the player's car");
    cli.add_option("--frames", options.frames, "frames to run before closing (0: until closed)");
    cli.add_option("--screenshot", options.screenshot, "write the last frame here (PNG)");
    cli.add_option("--frame-step", options.frameStep,
                   "seconds per frame instead of the measured wall-clock time");
    cli.add_option("--width", options.width, "window width")->capture_default_str();
    cli.add_option("--height", options.height, "window height")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    try {
        desktop::DesktopApp app(options, std::cout);
        app.run();
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
