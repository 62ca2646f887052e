#pragma once

#include "engine/core/engine.h"

namespace engine {

// Fades and locks a whole branch of the UI: `alpha` multiplies what is drawn below it and
// `interactable` false refuses clicks on every button at or below its object. Groups nest: a
// button takes clicks only when every group above it, up to one that ignores its parents,
// allows them.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    static void describe(TypeBuilder<CanvasGroup>& type) {
        type.name("CanvasGroup")
            .field("alpha", &CanvasGroup::alpha_)
            .field("interactable", &CanvasGroup::interactable)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
            .method("setAlpha", &CanvasGroup::setAlpha)
            .method("setInteractable", &CanvasGroup::setInteractable);
    }

    // Always within 0..1; a value that is not a number reads as 0 (fully transparent).
    float alpha() const { return clampAlpha(alpha_); }
    void setAlpha(float alpha) { alpha_ = clampAlpha(alpha); }
    void setInteractable(bool value) { interactable = value; }

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the enabled groups at and above `object` let its controls take input.
    static bool allowsInteraction(const GameObject& object);
    // The product of the enabled groups' alphas at and above `object`.
    static float groupAlpha(const GameObject& object);

private:
    static float clampAlpha(float alpha);

    float alpha_ = 1.0f;
};

}  // namespace engine
