#pragma once

#include <string>

#include "engine/core/engine.h"

namespace engine {

// A text label. Headless it only holds what it shows.
class Text : public Behaviour<Text> {
public:
    static void describe(TypeBuilder<Text>& type) {
        type.name("Text")
            .field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize);
    }

    std::string text;
    Color color;
    int fontSize = 14;
};

}  // namespace engine
