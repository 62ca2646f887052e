#pragma once

// One way to ask a JSON value what it holds, for both documents the readers meet: scene files
// parsed by simdjson and values from nlohmann (scenario steps, recordings). The readers of plain
// values are written once against these. Internal to engine/io.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>
#include <nlohmann/json.hpp>

namespace engine::io::json {

using Element = simdjson::dom::element;
using Kind = simdjson::dom::element_type;

// ---- nlohmann ----

inline bool isNull(const nlohmann::json& value) {
    return value.is_null();
}
inline bool isBool(const nlohmann::json& value) {
    return value.is_boolean();
}
inline bool isNumber(const nlohmann::json& value) {
    return value.is_number();
}
inline bool isInteger(const nlohmann::json& value) {
    return value.is_number_integer();
}
inline bool isString(const nlohmann::json& value) {
    return value.is_string();
}
inline bool isArray(const nlohmann::json& value) {
    return value.is_array();
}
inline bool isObject(const nlohmann::json& value) {
    return value.is_object();
}
inline bool asBool(const nlohmann::json& value) {
    return value.get<bool>();
}
inline double asDouble(const nlohmann::json& value) {
    return value.get<double>();
}
// An integer value: true with `big` set when it is above INT64_MAX.
inline int64_t asInteger(const nlohmann::json& value, bool& big) {
    big = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    return big ? 0 : value.get<int64_t>();
}
inline std::string_view asString(const nlohmann::json& value) {
    return value.get_ref<const std::string&>();
}
inline size_t arraySize(const nlohmann::json& value) {
    return value.size();
}
inline const nlohmann::json& items(const nlohmann::json& array) {
    return array;
}
inline std::string dump(const nlohmann::json& value) {
    return value.dump();
}

// ---- simdjson ----

inline bool isNull(Element value) {
    return value.type() == Kind::NULL_VALUE;
}
inline bool isBool(Element value) {
    return value.type() == Kind::BOOL;
}
inline bool isInteger(Element value) {
    return value.type() == Kind::INT64 || value.type() == Kind::UINT64;
}
inline bool isNumber(Element value) {
    return isInteger(value) || value.type() == Kind::DOUBLE;
}
inline bool isString(Element value) {
    return value.type() == Kind::STRING;
}
inline bool isArray(Element value) {
    return value.type() == Kind::ARRAY;
}
inline bool isObject(Element value) {
    return value.type() == Kind::OBJECT;
}
// The callers have checked the kind (items and fields of anything else are not to be asked for).
inline bool asBool(Element value) {
    return value.get_bool().value_unsafe();
}
inline double asDouble(Element value) {
    switch (value.type()) {
        case Kind::INT64:
            return static_cast<double>(value.get_int64().value_unsafe());
        case Kind::UINT64:
            return static_cast<double>(value.get_uint64().value_unsafe());
        default:
            return value.get_double().value_unsafe();
    }
}
inline int64_t asInteger(Element value, bool& big) {
    big = value.type() == Kind::UINT64;
    return big ? 0 : value.get_int64().value_unsafe();
}
inline std::string_view asString(Element value) {
    return value.get_string().value_unsafe();
}
inline simdjson::dom::array items(Element array) {
    return array.get_array().value_unsafe();
}
inline simdjson::dom::object fields(Element object) {
    return object.get_object().value_unsafe();
}
inline size_t arraySize(Element value) {
    return items(value).size();
}
inline std::string dump(Element value) {
    return simdjson::to_string(value);
}

// An object's member, or nothing (also for a value that is no object).
inline std::optional<Element> member(Element object, std::string_view key) {
    Element found;
    if (!isObject(object) || fields(object).at_key(key).get(found) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return found;
}

// At most `width` characters of a value, for messages.
template <class J>
std::string snippet(const J& value, size_t width = 48) {
    std::string text = dump(value);
    if (text.size() > width) {
        text = text.substr(0, width - 3) + "...";
    }
    return text;
}

}  // namespace engine::io::json
