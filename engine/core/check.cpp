#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The one process-wide hook: it describes what to do on a bug, it holds no game state.
CheckHandler& handler() {
    static CheckHandler current;
    return current;
}

}  // namespace

void setCheckHandler(CheckHandler newHandler) {
    handler() = std::move(newHandler);
}

void checkFailed(std::string_view message, const SourceLocation& where) {
    if (handler()) {
        handler()(message, where);
    }
    std::fprintf(stderr, "%s:%u: check failed: %.*s\n", where.file, where.line,
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace engine
