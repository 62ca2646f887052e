#pragma once

#include <ostream>

#include "apps/play/runner.h"
#include "apps/play/session.h"

namespace play {

// Plays the game as a careless player (or a child) does, from the main menu of the data folder's
// install (or, with `options.mission`, from that mission level): every few frames (random, from the
// seed) it taps somewhere on a random visible button of whatever the screen shows (the frontmost
// thing under the finger takes the tap, so a popup covers what lies under it), presses the back
// key, holds or lets go of a pedal, turns the steering wheel, tilts the phone, drags the speed
// lever, swipes, switches the network off or on, or just waits. The simulated ads fill or not, are
// watched to the end or closed early, and are sometimes tapped. When the game quits, the app is
// started again on the same data. It follows the game wherever it goes until `options.timeout`
// device seconds have passed, then prints a short account: scenes visited, buttons pressed, levels
// started, won and lost, coins, every warning and error the game logged, and the faults it found: a
// frame that threw, an error logged, coins below zero, a screen with nothing to tap, an ad that
// never closed. A frame that does not return within a few minutes of wall time ends the process
// with a message. Exit code 1 when a fault was found.
RunOutcome playMonkey(const SessionOptions& session, const RunOptions& options, std::ostream& out);

}  // namespace play
