#pragma once

#include "engine/core/engine.h"

namespace engine {

// A named picture that images show; the desktop app maps the name to a texture.
class Sprite : public Asset {
public:
    static void describe(TypeBuilder<Sprite>& type) { type.name("Sprite"); }
};

}  // namespace engine
