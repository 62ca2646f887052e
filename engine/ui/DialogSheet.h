#pragma once

#include "engine/core/engine.h"

namespace engine {

// Marks the full-screen sheet a dialog lies on. Its image already takes the taps around the
// dialog; the mark lets code that opens a panel of its own (one kept over every screen, say)
// see that the screen has a dialog up, so one dialog shows at a time.
class DialogSheet : public Behaviour<DialogSheet> {
public:
    static void describe(TypeBuilder<DialogSheet>& type) { type.name("DialogSheet"); }

    // Whether a dialog shows in `scene` on a shown canvas, leaving out `own` and what lies
    // under it.
    static bool anyShown(const Scene& scene, const GameObject* own = nullptr);
};

}  // namespace engine
