#include "engine/io/json_file.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/check.h"

namespace engine::io {
namespace {

using Json = nlohmann::json;

// Watches the parse: nesting depth and repeated keys (nlohmann would silently keep the last).
class ParseGuard {
public:
    ParseGuard(std::string_view source, int maxDepth) : source_(source), maxDepth_(maxDepth) {}

    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                enter(depth);
                keys_.emplace_back();
                break;
            case Json::parse_event_t::array_start:
                enter(depth);
                keys_.emplace_back();
                break;
            case Json::parse_event_t::key:
                checkKey(parsed.get<std::string>());
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                keys_.pop_back();
                break;
            case Json::parse_event_t::value:
                break;
        }
        return true;
    }

private:
    void enter(int depth) {
        if (depth >= maxDepth_) {
            throw Error(std::string(source_) + ": JSON nested deeper than " +
                        std::to_string(maxDepth_) + " levels");
        }
    }

    void checkKey(const std::string& key) {
        if (!keys_.empty() && !keys_.back().insert(key).second) {
            throw Error(std::string(source_) + ": key \"" + key +
                        "\" appears twice in one JSON object");
        }
    }

    std::string_view source_;
    int maxDepth_;
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

Json parseJson(std::string_view text, std::string_view source, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        throw Error(std::string(source) + ": larger than " + std::to_string(limits.maxBytes) +
                    " bytes");
    }
    ParseGuard guard(source, limits.maxDepth);
    try {
        return Json::parse(text.begin(), text.end(), std::ref(guard));
    } catch (const Json::parse_error& error) {
        throw Error(std::string(source) + ": bad JSON: " + error.what());
    }
}

Json readJsonFile(const std::filesystem::path& path, const JsonLimits& limits) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        throw Error(path.string() + ": cannot read: " + failure.message());
    }
    if (size > limits.maxBytes) {
        throw Error(path.string() + ": larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw Error(path.string() + ": cannot read");
    }
    return parseJson(text.str(), path.string(), limits);
}

std::string jsonSnippet(const Json& value, size_t width) {
    std::string text = value.dump();
    if (text.size() > width) {
        text = text.substr(0, width - 3) + "...";
    }
    return text;
}

}  // namespace engine::io
