#pragma once

#include <ostream>

#include <CLI/CLI.hpp>

#include "apps/play/runner.h"

namespace play {

// Adds every runner option to `cli`: the common ones and the runner's own. A new option goes
// here, with a check from option_checks.h for its values.
void addRunOptions(CLI::App& cli, RunOptions& options);

// The runner's main: parses the command line, plays, and gives the exit status (0 or 1; 0 for
// --help).
int playMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace play
