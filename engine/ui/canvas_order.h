#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The scene's shown canvases in the order they are drawn: by sortingOrder, and in creation order
// among equals, so a later canvas lies over an earlier one and takes its taps first.
std::vector<const Canvas*> shownCanvasesInDrawOrder(const Scene& scene);

}  // namespace engine
