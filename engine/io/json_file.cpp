/*
 * Parses JSON text or files under size and nesting limits, and shortens text for display. Reading
 * a file checks its size, loads it and passes the text to parseJson, which drives GuardedBuilder
 * with the parser's events. The builder grows the document in place, with a stack of pointers to
 * the containers still open. A failure to read or parse surfaces as an Error that starts with the
 * source's name.
 */
#include "engine/io/json_file.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/check.h"

namespace engine::io {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, refusing nesting deeper than the limit and a key
// repeated in one object (nlohmann would silently keep the last one).
class GuardedBuilder : public nlohmann::json_sax<Json> {
public:
    // The source is kept as a view, so its characters must outlive the builder.
    GuardedBuilder(std::string_view source, int maxDepth) : source_(source), maxDepth_(maxDepth) {}

    Json take() { return std::move(root_); }

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(std::move(value)); }
    bool binary(binary_t& value) override { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Json& object = *open_.back();
        if (object.contains(name)) {
            throw Error(std::string(source_) + ": key \"" + name +
                        "\" appears twice in one JSON object");
        }
        // Creates the entry as null and remembers it; the parser delivers this key's value next,
        // so nested keys may reuse slot_ once that value is placed.
        slot_ = &object[name];
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        throw Error(std::string(source_) + ": bad JSON: " + error.what());
    }

private:
    // Where the next value goes: the root, the end of the open array, or the key just read.
    Json* place() {
        if (open_.empty()) {
            return &root_;
        }
        Json& container = *open_.back();
        return container.is_array() ? &container.emplace_back() : slot_;
    }

    template <class V>
    bool put(V&& value) {
        *place() = std::forward<V>(value);
        return true;
    }

    bool open(Json&& container) {
        // With a limit of 2, [[1]] passes, but the third bracket of [[[1]]] finds two containers
        // open and throws.
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            throw Error(std::string(source_) + ": JSON nested deeper than " +
                        std::to_string(maxDepth_) + " levels");
        }
        Json* made = place();
        *made = std::move(container);
        // The pointer stays valid because the parent gets no further elements until this container
        // is closed.
        open_.push_back(made);
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    std::string_view source_;
    int maxDepth_;
    Json root_;
    std::vector<Json*> open_;
    Json* slot_ = nullptr;
};

}  // namespace

Json parseJson(std::string_view text, std::string_view source, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        throw Error(std::string(source) + ": larger than " + std::to_string(limits.maxBytes) +
                    " bytes");
    }
    GuardedBuilder builder(source, limits.maxDepth);
    // The result can be ignored, since the builder's handlers either return true or throw.
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

Json readJsonFile(const std::filesystem::path& path, const JsonLimits& limits) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        throw Error(path.string() + ": cannot read: " + failure.message());
    }
    // Refuses by the reported size before loading; parseJson checks again against the text
    // actually read.
    if (size > limits.maxBytes) {
        throw Error(path.string() + ": larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a failed open too. An empty file gets past this and is refused by the parser as bad
    // JSON.
    if (!in) {
        throw Error(path.string() + ": cannot read");
    }
    return parseJson(text.str(), path.string(), limits);
}

std::string cutText(std::string_view text, size_t width) {
    if (text.size() <= width) {
        return std::string(text);
    }
    // Three characters make room for the dots: at width 8, "abcdefghij" becomes "abcde...".
    return std::string(text.substr(0, width - 3)) + "...";
}

std::string jsonSnippet(const Json& value, size_t width) {
    // Dumped without indentation, so the snippet stays on one line.
    std::string text = value.dump();
    if (text.size() > width) {
        text = text.substr(0, width - 3) + "...";
    }
    return text;
}

}  // namespace engine::io
