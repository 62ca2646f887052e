// The desktop window: plays the game's scene files with the wall clock, draws the scene and
// the game's UI, and drives the player's car from the keyboard.

#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/desktop/desktop_app.h"
#include "apps/desktop/desktop_monkey.h"
#include "apps/play/common_options.h"
#include "apps/play/option_checks.h"
#include "apps/play/runner.h"

// Declares the command line, hands it to the shared parser, then runs either the random tapping
// session or the normal window. CLI11 writes the parsed values into the options struct through
// references, so the struct has to outlive the parse. A status from the parser ends the program
// with that value before either mode starts. Standard exceptions from both modes end up here as
// one line on stderr and exit code 1.
int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    CLI::App cli{"Shows the game in a window."};
    play::addCommonOptions(cli, options);
    cli.add_option("--scene", options.scene, "build index to open instead of the chosen level")
        ->check(play::wholeNumberIn(0, 999));
    cli.add_option("--select", options.select, "object path to show in the inspector");
    cli.add_option("--press", options.press,
                   "tap the button at this object path where it is drawn (repeatable; one every 60 "
                   "frames from frame 30)")
        ->type_name("PATH");
    cli.add_flag("--bot", options.bot, "let the driving bot steer the player's car");
    cli.add_option("--frames", options.frames, "frames to run before closing (0: until closed)")
        ->check(play::wholeNumberIn(0, 1'000'000'000));
    cli.add_option("--screenshot", options.screenshot, "write the last frame here (PNG)")
        ->check(play::outputFile());
    cli.add_option("--frame-step", options.frameStep,
                   "seconds per frame instead of the measured wall-clock time")
        ->check(play::numberIn(0.001, 1.0));
    cli.add_option("--width", options.width, "window width")
        ->check(play::wholeNumberIn(1, 16384))
        ->capture_default_str();
    cli.add_option("--height", options.height, "window height")
        ->check(play::wholeNumberIn(1, 16384))
        ->capture_default_str();
    auto* monkey =
        cli.add_flag("--monkey", options.monkey,
                     "from the main menu, tap and press whatever the window shows, at random, "
                     "for --frames frames (0: 900 s of device time)");
    // get_option throws for a name that is not registered yet, so this loop has to come after
    // those five options are added. CLI11 applies an exclusion in both directions, so the order on
    // the command line does not matter.
    for (const char* own : {"--scene", "--select", "--press", "--bot", "--screenshot"}) {
        monkey->excludes(cli.get_option(own));
    }
    // needs() makes the parse fail when this option is given without --monkey, so the normal
    // window does not have to deal with it.
    cli.add_option("--mission", options.mission,
                   "with --monkey: start at this mission level (course, escape, race)")
        ->check(CLI::IsMember(play::missionNames))
        ->type_name("NAME")
        ->needs(monkey);
    cli.add_option("--monkey-transcript", options.monkeyTranscript,
                   "with --monkey: write the game's whole transcript to this file")
        ->check(play::outputFile())
        ->needs(monkey);
    auto* shotDir = cli.add_option("--screenshot-dir", options.screenshotDir,
                                   "with --monkey: folder of the screenshots it takes")
                        ->check(play::folderOrMissing())
                        ->needs(monkey);
    // Depends on --screenshot-dir, which in turn needs --monkey, so this option is accepted only
    // with both of them.
    cli.add_option("--screenshot-every", options.screenshotEvery,
                   "with --monkey: a screenshot at a random frame of every stretch of this many")
        ->check(play::wholeNumberIn(1, 1'000'000'000))
        ->needs(shotDir);
    if (const std::optional<int> status =
            play::parseCommandLine(cli, argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    try {
        if (options.monkey) {
            // The session's own result becomes the exit code, whereas the normal window gives 0
            // once run() returns.
            return desktop::runDesktopMonkey(options, std::cout);
        }
        // Built inside the try, so an exception from the constructor is reported like one from
        // run().
        desktop::DesktopApp app(options, std::cout);
        app.run();
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
