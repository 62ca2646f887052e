#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "apps/play/runner.h"
#include "apps/play/screen_taps.h"
#include "apps/play/session.h"

namespace play {

// A finger on the screen: where it lands (screen pixels from the bottom left) and the thing the
// monkey saw there.
struct Finger {
    engine::Ref<engine::GameObject> object;
    glm::vec2 point{0.0f};
};

// What the monkey plays on: the runner's bare session, or a window with its own layout and
// input path. Points are screen pixels from the bottom left of a screenSize() screen.
class MonkeyHost {
public:
    virtual ~MonkeyHost() = default;
    // Starts the game (again, on the same data); the session lasts until stop().
    virtual Session& start(const SessionOptions& options, std::ostream& transcript) = 0;
    virtual void stop() = 0;
    // One frame; what it throws is the monkey's to report.
    virtual void frame() = 0;
    // The player closed the window: the run ends there.
    virtual bool closed() const { return false; }
    virtual glm::vec2 screenSize() const = 0;
    // What the screen shows now, back to front.
    virtual std::vector<ScreenSpot> spots() = 0;
    // Fingers down and up, a tap each, delivered with the coming frame's work.
    virtual void click(const std::vector<Finger>& fingers) = 0;
    virtual void press(const Finger& finger) = 0;
    virtual void release(const Finger& finger) = 0;
    virtual void backKey(bool down) = 0;
    // Faults the host's own code met since the last call (a tap landing elsewhere than shown).
    virtual std::vector<std::string> takeFaults() { return {}; }
};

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
// The same player on `host`'s screen.
RunOutcome playMonkey(MonkeyHost& host, const SessionOptions& session, const RunOptions& options,
                      std::ostream& out);

}  // namespace play
