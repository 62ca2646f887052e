/*
 * Asks the outline service once, at start, for a constant outline on this object; a later change
 * of color is not passed on here.
 */
#include "game/presentation/ConstantHighlighting.h"

#include "engine/render/OutlineHighlighter.h"

namespace game {

void ConstantHighlighting::describe(engine::TypeBuilder<ConstantHighlighting>& type) {
    type.name("ConstantHighlighting").field("color", &ConstantHighlighting::color);
}

void ConstantHighlighting::start() {
    app().service<engine::OutlineHighlighter>().constant(gameObject(), color);
}

}  // namespace game
