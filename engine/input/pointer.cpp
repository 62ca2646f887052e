/*
 * Passes pointer events to the components of one object. The free functions share a single
 * delivery loop and differ only in the hooks they call; Capture remembers the pressed object
 * through a Ref, so later drags and the release reach it, or nobody once it is gone.
 */
#include "engine/input/pointer.h"

#include <vector>

namespace engine::pointer {
namespace {

template <class Deliver>
int deliver(GameObject& object, Deliver&& call) {
    if (!object.activeInHierarchy()) {
        return 0;
    }
    // A Ref per component: a handler may add, disable or destroy components.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object.components()) {
        receivers.emplace_back(component.get());
    }
    int told = 0;
    for (const Ref<Component>& receiver : receivers) {
        // Checked right before each call, since an earlier handler may have disabled or destroyed
        // this one; such a component is not counted.
        if (receiver && receiver->isActiveAndEnabled()) {
            call(*receiver);
            ++told;
        }
    }
    return told;
}

}  // namespace

int press(GameObject& object, const PointerEvent& event) {
    return deliver(object, [&](Component& component) { component.onPointerDown(event); });
}

int drag(GameObject& object, const PointerEvent& event) {
    return deliver(object, [&](Component& component) { component.onPointerDrag(event); });
}

int release(GameObject& object, const PointerEvent& event) {
    return deliver(object, [&](Component& component) { component.onPointerUp(event); });
}

int click(GameObject& object, const PointerEvent& event) {
    press(object, event);
    // The count returned is that of the release alone.
    return release(object, event);
}

void Capture::press(GameObject* object, const PointerEvent& event) {
    held_ = Ref<GameObject>(object);
    if (object != nullptr) {
        pointer::press(*object, event);
    }
}

void Capture::drag(const PointerEvent& event) {
    if (GameObject* object = held_.get()) {
        pointer::drag(*object, event);
    }
}

void Capture::release(const PointerEvent& event) {
    GameObject* object = held_.get();
    // Let go before delivery, so a handler that asks already finds nothing held.
    held_ = Ref<GameObject>();
    if (object != nullptr) {
        pointer::release(*object, event);
    }
}

}  // namespace engine::pointer
