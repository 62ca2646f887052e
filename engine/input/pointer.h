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

// One pointer's hold on the object it was pressed over: that object hears the press, a drag in
// every frame the pointer stays held, and the release, wherever the pointer has gone by then. A
// press over nothing holds nothing.
class Capture {
public:
    void press(GameObject* object, const PointerEvent& event);
    void drag(const PointerEvent& event);
    void release(const PointerEvent& event);
    // The object held, or null (none pressed, or it has gone).
    GameObject* held() const { return held_.get(); }

private:
    Ref<GameObject> held_;
};

}  // namespace engine::pointer
