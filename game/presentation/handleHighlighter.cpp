/*
 * Adds a flashing outline component to the object on demand and takes it away again. Both methods
 * are registered by name, and each looks the component up afresh, so no pointer to it is kept
 * between calls.
 */
#include "game/presentation/handleHighlighter.h"

#include "engine/render/HighlighterController.h"

namespace game {

void handleHighlighter::describe(engine::TypeBuilder<handleHighlighter>& type) {
    type.name("handleHighlighter")
        .method("addHighlighter", &handleHighlighter::addHighlighter)
        .method("removeHighlighter", &handleHighlighter::removeHighlighter);
}

void handleHighlighter::addHighlighter() {
    auto* outline = getComponent<engine::HighlighterController>();
    // An outline already present is reused, so a repeated call sets the flashing again without
    // adding a second component.
    if (outline == nullptr) {
        outline = &gameObject().addComponent<engine::HighlighterController>();
    }
    outline->flashingOn(engine::Color{0, 0, 1, 1}, engine::Color{0, 1, 1, 1}, 2.0f, 0.0f);
}

void handleHighlighter::removeHighlighter() {
    auto* outline = getComponent<engine::HighlighterController>();
    if (outline == nullptr) {
        return;
    }
    outline->flashingOff();
    scene().destroy(*outline);
}

}  // namespace game
