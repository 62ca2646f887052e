#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace play {

// Tells which of a few component types a component is (the type itself or one derived from it),
// asking C++ once for each concrete type met instead of once for each component: the runner's
// watchers sort a whole scene's components whenever its contents change, and every failed
// dynamic_cast compares type names. Same answers as a dynamic_cast to each kind.
template <class... Kinds>
class ComponentKinds {
    static_assert(sizeof...(Kinds) <= 32, "one bit per kind");

public:
    // The bit that `of` sets for a Kind.
    template <class Kind>
    static constexpr unsigned bit() {
        static_assert((std::is_same_v<Kind, Kinds> || ...), "not one of the kinds");
        unsigned index = 0;
        unsigned found = 0;
        ((std::is_same_v<Kind, Kinds> ? found = index : 0u, ++index), ...);
        return 1u << found;
    }

    // The bits of every kind `component` is.
    unsigned of(const engine::Component& component) {
        const std::type_info* type = &typeid(component);
        auto known = known_.find(type);
        if (known == known_.end()) {
            known = known_.emplace(type, classify(component)).first;
        }
        return known->second;
    }

private:
    static unsigned classify(const engine::Component& component) {
        unsigned bits = 0;
        ((bits |= dynamic_cast<const Kinds*>(&component) != nullptr ? bit<Kinds>() : 0u), ...);
        return bits;
    }

    // A type described by two type_info objects (one per shared library) only gets two entries.
    std::unordered_map<const std::type_info*, unsigned> known_;
};

}  // namespace play
