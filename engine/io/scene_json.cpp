#include "engine/io/scene_json.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/check.h"

namespace engine::io {
namespace {

// Objects up to this many keys are checked for a repeated key pair by pair; larger ones sorted.
constexpr size_t smallObject = 16;

[[noreturn]] void repeatedKey(std::string_view source, std::string_view key) {
    throw Error(std::string(source) + ": key \"" + std::string(key) +
                "\" appears twice in one JSON object");
}

bool isContainer(json::Element value) {
    const json::Kind kind = value.type();
    return kind == json::Kind::OBJECT || kind == json::Kind::ARRAY;
}

// simdjson keeps every key and bounds nothing but its own depth; the guards nlohmann's reader
// applies are checked here, in one pass over the containers. The recursion is bounded by the
// parser's depth limit.
void checkShape(json::Element container, std::string_view source, int depth, int maxDepth) {
    if (depth >= maxDepth) {
        throw Error(std::string(source) + ": JSON nested deeper than " + std::to_string(maxDepth) +
                    " levels");
    }
    if (container.type() == json::Kind::ARRAY) {
        for (json::Element item : json::items(container)) {
            if (isContainer(item)) {
                checkShape(item, source, depth + 1, maxDepth);
            }
        }
        return;
    }
    const simdjson::dom::object object = json::fields(container);
    const bool small = object.size() <= smallObject;
    std::string_view seen[smallObject];
    std::vector<std::string_view> many;
    size_t count = 0;
    for (const auto& [key, item] : object) {
        if (!small) {
            many.push_back(key);
        } else if (std::find(seen, seen + count, key) != seen + count) {
            repeatedKey(source, key);
        } else {
            seen[count++] = key;
        }
        if (isContainer(item)) {
            checkShape(item, source, depth + 1, maxDepth);
        }
    }
    std::sort(many.begin(), many.end());
    const auto twice = std::adjacent_find(many.begin(), many.end());
    if (twice != many.end()) {
        repeatedKey(source, *twice);
    }
}

void checkSize(size_t size, std::string_view source, const JsonLimits& limits) {
    if (size > limits.maxBytes) {
        throw Error(std::string(source) + ": larger than " + std::to_string(limits.maxBytes) +
                    " bytes");
    }
}

}  // namespace

json::Element SceneJsonReader::parse(std::string_view text, std::string_view source) {
    checkSize(text.size(), source, limits_);
    return parsePadded(simdjson::padded_string(text), source);
}

json::Element SceneJsonReader::read(const std::filesystem::path& path) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        throw Error(path.string() + ": cannot read: " + failure.message());
    }
    checkSize(size, path.string(), limits_);
    simdjson::padded_string text(size);
    std::ifstream in(path, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (!in || in.gcount() != static_cast<std::streamsize>(size) || in.peek() != EOF) {
        throw Error(path.string() + ": cannot read");
    }
    return parsePadded(text, path.string());
}

json::Element SceneJsonReader::parseAgain(const simdjson::padded_string& text,
                                          std::string_view source,
                                          simdjson::dom::document& document) {
    // nlohmann's reader says where the fault is (line and column). The two agree on what JSON is
    // but for integers beyond 64 bits, which nlohmann takes as a double: written out again in
    // that form, the field that holds one can say what it expected.
    const std::string again = parseJson(text, source, limits_).dump();
    const simdjson::padded_string padded(again);
    json::Element root;
    const simdjson::error_code fault =
        parser_.parse_into_document(document, padded.u8data(), padded.size()).get(root);
    if (fault != simdjson::SUCCESS) {
        throw Error(std::string(source) + ": bad JSON: " + simdjson::error_message(fault));
    }
    return root;
}

json::Element SceneJsonReader::parsePadded(const simdjson::padded_string& text,
                                           std::string_view source) {
    const size_t depth = static_cast<size_t>(limits_.maxDepth) + 1;
    if (parser_.max_depth() != depth &&
        parser_.allocate(std::max<size_t>(text.size(), 1), depth) != simdjson::SUCCESS) {
        throw Error(std::string(source) + ": out of memory for the JSON parser");
    }
    auto document = std::make_unique<simdjson::dom::document>();
    json::Element root;
    if (parser_.parse_into_document(*document, text.u8data(), text.size()).get(root) !=
        simdjson::SUCCESS) {
        root = parseAgain(text, source, *document);
    }
    if (isContainer(root)) {
        checkShape(root, source, 0, limits_.maxDepth);
    }
    documents_.push_back(std::move(document));
    return root;
}

}  // namespace engine::io
