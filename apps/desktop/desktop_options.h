#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/play/menu_choices.h"

namespace desktop {

// What the desktop window plays and how. The level choice is the runner's: mode, level,
// difficulty and car as the menus would store them.
struct DesktopOptions : play::CommonOptions {
    // A build index to open instead of the gameplay scene (a menu screen, for example); the
    // level choice is stored either way.
    std::optional<int> scene;
    // Frames to run before closing (0: until the window is closed).
    int64_t frames = 0;
    // The last frame drawn is written here as PNG.
    std::optional<std::filesystem::path> screenshot;
    // Seconds per frame instead of the measured wall-clock delta (repeatable runs).
    std::optional<float> frameStep;
    // An object (path from a root) to show in the inspector from the start.
    std::optional<std::string> select;
    // Buttons (object paths) clicked one every 60 frames from frame 30 on, as a mouse click would.
    std::vector<std::string> press;
    // The runner's driving bot steers the player's car instead of the keyboard.
    bool bot = false;
    // The runner's monkey plays in the window (apps/desktop/desktop_monkey.h).
    bool monkey = false;
    // With the monkey: its first launch opens this mission level instead of the main menu.
    std::optional<std::string> mission;
    // With the monkey: its run writes the game's whole transcript here.
    std::optional<std::filesystem::path> monkeyTranscript;
    // With the monkey: every this many frames (0: never) the frame is written to screenshotDir.
    int64_t screenshotEvery = 0;
    std::optional<std::filesystem::path> screenshotDir;
    int width = 1280;
    int height = 720;
};

// An Error naming the option for a value out of range.
void checkOptions(const DesktopOptions& options);

}  // namespace desktop
