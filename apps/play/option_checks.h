#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

namespace play {

// Checks for command-line values, run on the text before CLI11 converts it, so that every number
// and path from the command line is range-checked where it is read. Each failure names the value.

// A whole number from `least` to `most` (no fraction, no exponent, no wrap-around).
CLI::Validator wholeNumberIn(int64_t least, int64_t most);
// A whole number from 0 to 2^64 - 1; a minus sign is refused rather than wrapped.
CLI::Validator unsignedNumber();
// A finite number from `least` to `most`; NaN and infinities are refused.
CLI::Validator numberIn(double least, double most);
// An existing regular file (a directory, a device or a pipe is refused).
CLI::Validator regularFile();
// An existing folder.
CLI::Validator existingFolder();
// A folder that exists or can be made: nothing else may stand at the path.
CLI::Validator folderOrMissing();
// A file to write: a regular file or nothing at the path, in an existing folder.
CLI::Validator outputFile();

// Parses the command line. --help prints the usage to `out` and gives 0; a bad option prints its
// message to `err` and gives 1 (the documented status of every failed run); nullopt means go on.
std::optional<int> parseCommandLine(CLI::App& cli, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err);

}  // namespace play
