/*
 * Sets the label's text once, in start(); when no label is assigned, nothing happens.
 */
#include "game/play/startText.h"

namespace game {

void startText::describe(engine::TypeBuilder<startText>& type) {
    type.name("startText").field("startingText", &startText::startingText);
}

void startText::start() {
    if (startingText) {
        startingText->text = "Please Wait ... ";
    }
}

}  // namespace game
