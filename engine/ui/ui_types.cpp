/*
 * Fills a type registry with the UI types in one call and ties checkLoadedBinding to
 * ButtonBinding, which gets only this check here and is not itself added as a type.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DialogSheet.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiTypes(TypeRegistry& types) {
    types.add<Text>();
    types.add<Image>();
    types.add<Sprite>();
    types.add<Slider>();
    types.add<Canvas>();
    types.add<Button>();
    types.add<CanvasGroup>();
    types.add<DialogSheet>();
    types.add<RectTransform>();
    types.addLoadCheck(typeOf<ButtonBinding>(), checkLoadedBinding);
}

}  // namespace engine
