/*
 * Answers run-time questions about described types: finds fields and methods by name, follows base
 * types, converts arguments for a method call, and keeps a registry of types by name.
 * argumentFits() compares kinds alone, while convertArgument() works on the actual value and
 * passes it to the matching detail function, which throws an Error naming the method if it cannot
 * convert. The registry stores pointers to the descriptions, so these must outlive it, as the
 * statics of typeOf() do.
 */
#include "engine/core/types.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// A linear search: with duplicate names the first wins, and null means none. The result points
// into the vector, so it holds only while that is unchanged.
template <class Item>
const Item* findNamed(const std::vector<Item>& items, std::string_view name) {
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const Item& item) { return item.name == name; });
    return found != items.end() ? &*found : nullptr;
}

[[noreturn]] void wrongArgument(std::string_view method, std::string_view wanted,
                                const Argument& got) {
    // Indexed by the variant's alternative, so the order must follow that of Argument.
    static constexpr std::string_view kinds[] = {"none", "int", "float", "bool", "string"};
    throw Error("method '" + std::string(method) + "' takes " + std::string(wanted) + ", got " +
                std::string(kinds[got.index()]));
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    return findNamed(fields, fieldName);
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    return findNamed(methods, methodName);
}

bool TypeInfo::isKindOf(const TypeInfo& wanted) const {
    // Starts at the type itself, so a type is a kind of itself, and ends at one without a base
    // function.
    for (const TypeInfo* type = this; type != nullptr; type = type->base ? type->base() : nullptr) {
        if (type == &wanted) {
            return true;
        }
    }
    return false;
}

std::string_view argumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::String:
            return "string";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool argumentFits(ArgumentKind wanted, ArgumentKind given) {
    switch (wanted) {
        case ArgumentKind::None:
            // A method that takes nothing accepts any argument, because convertArgument() drops
            // it.
            return true;
        case ArgumentKind::Int:
        case ArgumentKind::Float:
            // Only the kinds are compared: a float of 3e9 fits an int here, yet convertArgument()
            // throws for it.
            return given == ArgumentKind::Int || given == ArgumentKind::Float;
        case ArgumentKind::Bool:
        case ArgumentKind::String:
            return given == wanted;
    }
    return false;
}

Argument convertArgument(ArgumentKind wanted, const Argument& given, std::string_view method) {
    switch (wanted) {
        case ArgumentKind::None:
            return {};
        case ArgumentKind::Int:
            return detail::argumentAsInt(given, method);
        case ArgumentKind::Float:
            return detail::argumentAsFloat(given, method);
        case ArgumentKind::Bool:
            return detail::argumentAsBool(given, method);
        case ArgumentKind::String:
            return detail::argumentAsString(given, method);
    }
    return {};
}

namespace detail {

int argumentAsInt(const Argument& argument, std::string_view method) {
    if (const int* value = std::get_if<int>(&argument)) {
        return *value;
    }
    if (const float* value = std::get_if<float>(&argument)) {
        // 2^31 is exact as a float; a cast outside the int range (or of NaN) is undefined.
        constexpr float limit = 2147483648.0f;
        // Written as a negation so that NaN, which fails both comparisons, is refused too. The
        // lower bound is itself a valid int, the upper one is not: -2147483648 passes and
        // 2147483648 throws.
        if (!(*value >= -limit && *value < limit)) {
            throw Error("method '" + std::string(method) + "' takes an int; " +
                        std::to_string(*value) + " is outside the int range");
        }
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(*value);
    }
    wrongArgument(method, "an int", argument);
}

float argumentAsFloat(const Argument& argument, std::string_view method) {
    if (const float* value = std::get_if<float>(&argument)) {
        return *value;
    }
    if (const int* value = std::get_if<int>(&argument)) {
        // Beyond 2^24 not every int has an exact float: 16777217 becomes 16777216.
        return static_cast<float>(*value);
    }
    wrongArgument(method, "a float", argument);
}

bool argumentAsBool(const Argument& argument, std::string_view method) {
    // Numbers are not taken as bools, so an int 1 is refused, in line with argumentFits().
    if (const bool* value = std::get_if<bool>(&argument)) {
        return *value;
    }
    wrongArgument(method, "a bool", argument);
}

std::string argumentAsString(const Argument& argument, std::string_view method) {
    if (const std::string* value = std::get_if<std::string>(&argument)) {
        return *value;
    }
    wrongArgument(method, "a string", argument);
}

}  // namespace detail

void TypeRegistry::add(const TypeInfo& info) {
    check(!info.name.empty(), "a registered type must name itself in describe()");
    // emplace leaves an existing entry alone, so adding the same description again changes
    // nothing, while a different one under a taken name fails the check below.
    auto [it, inserted] = byName_.emplace(info.name, &info);
    check(inserted || it->second == &info, "two types registered under one name");
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> types;
    for (const auto& [name, info] : byName_) {
        types.push_back(info);
    }
    return types;
}

void TypeRegistry::addLoadCheck(const TypeInfo& type, LoadCheck check) {
    // A later check for the same type replaces the earlier one.
    loadChecks_[&type] = std::move(check);
}

const LoadCheck* TypeRegistry::loadCheck(const TypeInfo& type) const {
    // Looks up this exact type; a check added for its base is not found.
    auto found = loadChecks_.find(&type);
    return found != loadChecks_.end() ? &found->second : nullptr;
}

}  // namespace engine
