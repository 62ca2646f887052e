#pragma once

#include <ostream>

#include "apps/desktop/desktop_options.h"

namespace desktop {

// The runner's monkey (apps/play/monkey.h) playing in the window: it sees the screen as the
// window lays it out, and its taps and the back key go through the window's own input path
// (mouse and key events), so the banner strip, the ad sheets and the leaderboard display take
// what they cover. Each start of the game opens a fresh window on the same data. Besides the
// runner's faults it reports a tap that did not land on the button drawn under it. With
// `screenshotEvery`, a frame at a random moment of every such stretch of frames is written to
// `screenshotDir`. Runs `frames` frames (0: 900 s of device time); the account goes to `out`.
// Exit code 1 when a fault was found.
int runDesktopMonkey(const DesktopOptions& options, std::ostream& out);

}  // namespace desktop
