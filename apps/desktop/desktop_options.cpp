/*
 * Throws on the first option out of range, with the level choice checked before the frame and
 * window values.
 */
#include "apps/desktop/desktop_options.h"

#include "engine/core/check.h"

namespace desktop {

void checkOptions(const DesktopOptions& options) {
    play::checkLevelChoice(options);
    if (options.frames < 0) {
        throw engine::Error("--frames must not be negative");
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (options.frameStep && (!(*options.frameStep > 0.0f) || *options.frameStep > 1.0f)) {
        throw engine::Error("--frame-step must be above 0 and at most 1 second");
    }
    if (options.width < 64 || options.height < 64 || options.width > 8192 ||
        options.height > 8192) {
        throw engine::Error("--width and --height must be 64..8192");
    }
}

}  // namespace desktop
