#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Text.h"

namespace game {

// Writes the loading label's text at the first frame.
class startText : public engine::Behaviour<startText> {
public:
    static void describe(engine::TypeBuilder<startText>& type);

    void start() override;

    engine::Ref<engine::Text> startingText;
};

}  // namespace game
