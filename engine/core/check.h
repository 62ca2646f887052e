#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Bad content or bad input found by the runtime or a loader: a clear message, thrown to the caller.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A broken contract inside our own code. The handler is replaceable (tests throw instead of
// aborting); it must not return normally.
using CheckHandler = std::function<void(std::string_view message, const std::source_location&)>;
void setCheckHandler(CheckHandler handler);

[[noreturn]] void checkFailed(std::string_view message, const std::source_location& where);

inline void check(bool condition, std::string_view message,
                  const std::source_location& where = std::source_location::current()) {
    if (!condition) {
        checkFailed(message, where);
    }
}

}  // namespace engine
