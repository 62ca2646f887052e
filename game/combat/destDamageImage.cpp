/*
 * Lets a message by name remove its object; the registered "destImage" must match the text
 * indicatorFade sends by default.
 */
#include "game/combat/destDamageImage.h"

namespace game {

void destDamageImage::describe(engine::TypeBuilder<destDamageImage>& type) {
    type.name("destDamageImage").method("destImage", &destDamageImage::destImage);
}

void destDamageImage::destImage() {
    scene().destroy(gameObject());
}

}  // namespace game
