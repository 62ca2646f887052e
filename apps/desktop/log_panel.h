#pragma once

#include <cstddef>

#include "engine/core/log.h"

namespace desktop {

// The "Log" panel: every line of the App's log, warnings and errors in colour, following the
// newest line while scrolled to the bottom.
class LogPanel {
public:
    void draw(const engine::Log& log);

private:
    size_t seen_ = 0;
};

}  // namespace desktop
