/*
 * Looks up the renderer once in start, then works the texture offset out afresh from the game
 * clock in each update, so uneven frames add no drift.
 */
#include "game/presentation/repeattex.h"

namespace game {

void repeattex::describe(engine::TypeBuilder<repeattex>& type) {
    type.name("repeattex")
        .field("scrollSpeed", &repeattex::scrollSpeed)
        .field("offset", &repeattex::offset)
        .field("rend", &repeattex::rend);
}

void repeattex::start() {
    rend = getComponent<engine::Renderer>();
}

void repeattex::update() {
    engine::Renderer* renderer = rend.get();
    if (renderer == nullptr || renderer->materials.empty()) {
        noRenderer_.warn(*this, "no Renderer with a material to scroll");
        return;
    }
    // At scrollSpeed 0.5 and 12 seconds this gives 6; the product is taken in double and narrowed
    // last.
    offset = static_cast<float>(time().time * static_cast<double>(scrollSpeed));
    renderer->material()->setTextureOffset("_MainTex", {0.0f, offset});
}

}  // namespace game
