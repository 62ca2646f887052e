#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::io {

// Limits on outside JSON. nlohmann's parser is iterative, but copying and dumping a document
// recurse, so nesting is capped at parse time; the size cap keeps a stray file from eating memory.
struct JsonLimits {
    int maxDepth = 96;
    size_t maxBytes = 64u << 20;
};

// Parses `text` (named `source` in messages). Throws engine::Error naming the source for bad
// JSON (with line and column), nesting deeper than the limit, a key repeated in one object, or
// text over the size cap.
nlohmann::json parseJson(std::string_view text, std::string_view source,
                         const JsonLimits& limits = {});

// Reads and parses a file; a file that cannot be read is an Error naming it.
nlohmann::json readJsonFile(const std::filesystem::path& path, const JsonLimits& limits = {});

// A short rendering of a value for messages: at most `width` characters.
std::string jsonSnippet(const nlohmann::json& value, size_t width = 48);
// A name or key from a file, for a message: cut to `width` characters, as values are.
std::string cutText(std::string_view text, size_t width = 80);

}  // namespace engine::io
