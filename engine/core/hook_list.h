#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The components that receive one per-frame hook, grouped by component type (groups in the
// order their types first joined, creation order within a group), so a walk calls one type's
// hook many times in a row. Adding and removing cost O(1) in the usual case (an append, a hole
// filled in later). While it is walked, removals leave holes and additions wait, so a walk never
// sees a change made during it.
class HookList {
public:
    explicit HookList(Hook hook);

    void add(Component& component);
    void remove(Component& component);
    size_t size() const { return count_ + pending_.size(); }
    // Forgets the groups left empty (after a scene load), so the next scene's types are
    // grouped in the order they join it.
    void dropEmptyGroups();

    // Told where each type's run of a walk begins and ends; the default is told nothing.
    struct NoGroupWatch {
        void begin(const TypeInfo& /*type*/) {}
        void end(const TypeInfo& /*type*/) {}
    };

    template <class Visit, class Watch = NoGroupWatch>
    void forEach(Visit&& visit, Watch&& watch = {}) {
        ++walking_;
        const size_t groups = groups_.size();
        for (size_t group = 0; group < groups; ++group) {
            Component* const* items = groups_[group].items.data();
            const size_t count = groups_[group].items.size();
            watch.begin(*groups_[group].type);
            for (size_t index = 0; index < count; ++index) {
                if (Component* component = items[index]) {
                    visit(*component);
                }
            }
            watch.end(*groups_[group].type);
        }
        if (--walking_ == 0) {
            settle();
        }
    }

private:
    struct Group {
        const TypeInfo* type;
        std::vector<Component*> items;
        size_t holes = 0;
    };

    Component::HookSeat& seatOf(Component& component) const;
    uint32_t groupFor(const TypeInfo& type);
    void insert(Component& component);
    void compact(uint32_t group);
    void settle();

    size_t hook_;
    std::vector<Group> groups_;
    std::vector<Component*> pending_;
    size_t count_ = 0;
    int walking_ = 0;
};

}  // namespace engine
