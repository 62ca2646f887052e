#pragma once

#include <CLI/CLI.hpp>

#include "apps/play/menu_choices.h"

namespace play {

// Adds --mode, --level, --difficulty, --car, --seed, --content and --data-dir, each checked as it
// is read (see option_checks.h).
void addCommonOptions(CLI::App& cli, CommonOptions& options);

}  // namespace play
