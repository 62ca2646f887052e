#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Bad content or bad input found by the runtime or a loader: a clear message, thrown to the caller.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a check was written. Our own, not std::source_location: clang before 15 cannot build
// libstdc++'s (it lacks __builtin_source_location), while these builtins work in GCC and clang.
struct SourceLocation {
    const char* file = "";
    unsigned line = 0;

    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) {
        return {file, line};
    }
};

// A broken contract inside our own code. The handler is replaceable (tests throw instead of
// aborting); it must not return normally.
using CheckHandler = std::function<void(std::string_view message, const SourceLocation&)>;
void setCheckHandler(CheckHandler handler);

[[noreturn]] void checkFailed(std::string_view message, const SourceLocation& where);

inline void check(bool condition, std::string_view message,
                  const SourceLocation& where = SourceLocation::current()) {
    if (!condition) {
        checkFailed(message, where);
    }
}

}  // namespace engine
