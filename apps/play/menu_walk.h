#pragma once

#include "apps/play/runner.h"

namespace play {

class Session;

// Plays the game the way a person does: starts at the main menu and walks every screen to the
// chosen mode, vehicle and level by clicking their buttons (object paths, the clicks a person
// makes), printing each screen and each choice; lets the bot play the level; then clicks the
// result's menu button and ends back at the main menu. A choice a screen would refuse (a locked
// level, an unowned vehicle) ends the walk with an Error saying so.
RunOutcome walkFromMenu(Session& session, const RunOptions& options);

}  // namespace play
