#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine::io {

// Checks a JSON value against a field kind that holds no references or assets (numbers, flags,
// text, vectors, quaternions, colours, enums) and writes it; the same shapes as in scene files.
// `where` names the value in the Error thrown for a mismatch.
void assignPlainValue(const ValueType& type, void* address, const nlohmann::json& value,
                      const std::string& where);
// The same check without writing: an Error when assignPlainValue would refuse the value.
void checkPlainValue(const ValueType& type, const nlohmann::json& value, const std::string& where);

// True for the kinds assignPlainValue takes.
bool isPlainKind(ValueKind kind);

// A field value as JSON in the shapes scene files use: references as {"object": PATH} (with
// "component" for component references), assets by name, records as objects, lists as arrays,
// quaternions as [x, y, z, w].
nlohmann::json valueToJson(const ValueType& type, const void* address);

// Every registered field of a component, asset or record.
nlohmann::json fieldsToJson(const TypeInfo& type, const void* owner);

// An object and its children in scene-file shape (transform rotation as a quaternion).
nlohmann::json objectToJson(const GameObject& object);

}  // namespace engine::io
