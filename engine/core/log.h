#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's diagnostic log: every line is kept (tests and scenario checks read them back) and
// optionally echoed to a sink (the runner's transcript, the desktop console).
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }
    void setSink(Sink sink) { sink_ = std::move(sink); }

private:
    std::vector<LogLine> lines_;
    Sink sink_;
};

}  // namespace engine
