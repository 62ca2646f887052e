/*
 * Works out what nested groups do to an object by walking from it up through its parents. Disabled
 * groups are passed over entirely, including their ignoreParentGroups flag.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasGroup::clampAlpha(float alpha) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        const auto* group = at->getComponent<CanvasGroup>();
        if (group == nullptr || !group->enabled()) {
            continue;
        }
        // Tested before ignoreParentGroups, so a group that refuses input does so even when it
        // ignores its parents.
        if (!group->interactable) {
            return false;
        }
        if (group->ignoreParentGroups) {
            return true;
        }
    }
    return true;
}

float CanvasGroup::groupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        const auto* group = at->getComponent<CanvasGroup>();
        if (group == nullptr || !group->enabled()) {
            continue;
        }
        // Multiplied before the stop, so a group that ignores its parents still applies its own
        // alpha.
        alpha *= group->alpha();
        if (group->ignoreParentGroups) {
            break;
        }
    }
    return alpha;
}

}  // namespace engine
