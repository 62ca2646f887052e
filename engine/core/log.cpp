/*
 * Stores each line before handing the stored copy to the sink, and searches by case-sensitive
 * substring.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (sink_) {
        sink_(lines_.back());
    }
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

// A line counts once however often it holds the text.
size_t Log::count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(
        lines_.begin(), lines_.end(),
        [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

}  // namespace engine
