/*
 * Stores the quality level clamped to the six available: 9 becomes 5, -1 becomes 0.
 */
#include "engine/device/DisplaySettings.h"

#include <algorithm>

namespace engine {

void DisplaySettings::setQualityLevel(int level, bool applyExpensiveChanges) {
    qualityLevel_ = std::clamp(level, 0, qualityLevelCount - 1);
    expensiveChangesApplied_ = applyExpensiveChanges;
}

}  // namespace engine
