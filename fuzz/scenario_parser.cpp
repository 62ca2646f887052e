// Fuzzes the scenario parser: a scenario file's bytes are split into steps and every step and
// argument is checked against every registered type, as `play --scenario` does before running.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "apps/play/scenario.h"
#include "fuzz/fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        play::parseScenario(in, "fuzz.txt", fuzzing::allTypes());
    } catch (const play::ScenarioFailure&) {
        // The parser's answer to a bad line: a message naming the file and the line.
    }
    return 0;
}
