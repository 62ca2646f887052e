#pragma once

// Scene files read with simdjson. Internal to engine/io.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/io/json_file.h"
#include "engine/io/json_value.h"

namespace engine::io {

// Parses scene files and keeps each document for as long as the reader lives, so the elements
// it hands out stay valid. The same limits and messages as parseJson: a bad file, nesting deeper
// than the limit, a key repeated in one object, text over the size cap.
class SceneJsonReader {
public:
    explicit SceneJsonReader(const JsonLimits& limits) : limits_(limits) {}

    json::Element parse(std::string_view text, std::string_view source);
    json::Element read(const std::filesystem::path& path);

private:
    json::Element parsePadded(const simdjson::padded_string& text, std::string_view source);
    json::Element parseAgain(const simdjson::padded_string& text, std::string_view source,
                             simdjson::dom::document& document);

    JsonLimits limits_;
    simdjson::dom::parser parser_;
    std::vector<std::unique_ptr<simdjson::dom::document>> documents_;
};

}  // namespace engine::io
