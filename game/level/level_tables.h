#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/ref.h"

namespace game {

// Design-time tables and references of a level are part of its build: a short table or a missing
// reference is a broken level, reported loudly with the table's name rather than read out of range.
template <class Element>
Element& tableEntry(std::vector<Element>& table, int index, std::string_view tableName) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        throw engine::Error("level build: " + std::string(tableName) + " has no entry " +
                            std::to_string(index) + " (it holds " + std::to_string(table.size()) +
                            ")");
    }
    return table[static_cast<size_t>(index)];
}

template <class Target>
Target& required(const engine::Ref<Target>& ref, std::string_view what) {
    Target* target = ref.get();
    if (target == nullptr) {
        throw engine::Error("level build: " + std::string(what) + " is not set");
    }
    return *target;
}

template <class Element>
bool hasEntry(const std::vector<Element>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size();
}

}  // namespace game
