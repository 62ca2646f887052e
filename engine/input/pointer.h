#pragma once

#include "engine/core/engine.h"

namespace engine::pointer {

// Delivers a pointer press, drag or release over `object` to its active and enabled components,
// as the desktop app and the runner do for what lies under the pointer. Nothing happens on an
// inactive object. Returns how many components were told.
int press(GameObject& object, const PointerEvent& event = {});
int drag(GameObject& object, const PointerEvent& event = {});
int release(GameObject& object, const PointerEvent& event = {});
// A press followed at once by a release.
int click(GameObject& object, const PointerEvent& event = {});

}  // namespace engine::pointer
