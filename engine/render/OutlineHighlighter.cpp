/*
 * Puts outlines on objects by driving their HighlighterController, and reports which ones are
 * showing. Controllers enter and leave the list through track and untrack; whether one shows is
 * asked of the controller at each query, so no second copy of that state has to be kept in step.
 */
#include "engine/render/OutlineHighlighter.h"

#include "engine/render/HighlighterController.h"

namespace engine {

HighlighterController& OutlineHighlighter::controllerOf(GameObject& object) {
    // Reusing the existing controller lets a constant and a flashing outline live side by side on
    // one object.
    if (auto* existing = object.getComponent<HighlighterController>()) {
        return *existing;
    }
    return object.addComponent<HighlighterController>();
}

HighlighterController& OutlineHighlighter::flash(GameObject& object, Color start, Color end,
                                                 float frequency, float delay) {
    HighlighterController& controller = controllerOf(object);
    controller.flashingOn(start, end, frequency, delay);
    return controller;
}

HighlighterController& OutlineHighlighter::constant(GameObject& object, Color color) {
    HighlighterController& controller = controllerOf(object);
    controller.constantOn(color);
    return controller;
}

void OutlineHighlighter::remove(GameObject& object) {
    // An object may carry several controllers, so all of them go, not just the one controllerOf
    // would find.
    for (HighlighterController* controller : object.getComponents<HighlighterController>()) {
        controller->off();
        object.scene().destroy(*controller);
    }
}

bool OutlineHighlighter::isOutlined(const GameObject& object) const {
    for (const HighlighterController* controller : outlined()) {
        if (&controller->gameObject() == &object) {
            return true;
        }
    }
    return false;
}

std::vector<HighlighterController*> OutlineHighlighter::outlined() const {
    std::vector<HighlighterController*> showing;
    for (const Ref<HighlighterController>& held : controllers_) {
        // The reference is tested first because a controller may have been destroyed while still
        // listed.
        if (held && held->outlined()) {
            showing.push_back(held.get());
        }
    }
    return showing;
}

void OutlineHighlighter::track(HighlighterController& controller) {
    std::erase_if(controllers_, [](const Ref<HighlighterController>& held) { return !held; });
    // Appending at the end is what gives outlined() its order.
    controllers_.emplace_back(controller);
}

void OutlineHighlighter::untrack(const HighlighterController& controller) {
    std::erase_if(controllers_, [&](const Ref<HighlighterController>& held) {
        return !held || held == &controller;
    });
}

}  // namespace engine
