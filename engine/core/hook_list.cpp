/*
 * Holds one hook's components in per-type groups ordered by sequence number, and notes each
 * component's group and slot in a seat on the component itself, so taking it out of a group needs
 * no search. During a walk, add parks the component in pending_ and remove leaves a null. The end
 * of the outermost walk calls settle, which closes holes where they are many and then inserts the
 * waiting ones.
 */
#include "engine/core/hook_list.h"

#include <algorithm>
#include <bit>

namespace engine {

// The position of the lowest set bit becomes the seat index: a hook of value 4 gives 2.
HookList::HookList(Hook hook)
    : hook_(static_cast<size_t>(std::countr_zero(static_cast<unsigned>(hook)))) {}

Component::HookSeat& HookList::seatOf(Component& component) const {
    return component.hookSeats_[hook_];
}

// Types are compared by address. The result is an index because a later push_back may move the
// groups.
uint32_t HookList::groupFor(const TypeInfo& type) {
    for (size_t index = 0; index < groups_.size(); ++index) {
        if (groups_[index].type == &type) {
            return static_cast<uint32_t>(index);
        }
    }
    groups_.push_back({&type, {}, 0});
    return static_cast<uint32_t>(groups_.size() - 1);
}

void HookList::add(Component& component) {
    Component::HookSeat& seat = seatOf(component);
    if (seat.group != Component::HookSeat::none) {
        return;
    }
    // forEach holds a raw pointer into items, which an insert could reallocate, so additions wait.
    if (walking_ > 0) {
        seat.group = Component::HookSeat::pending;
        pending_.push_back(&component);
    } else {
        insert(component);
    }
}

void HookList::insert(Component& component) {
    const uint32_t groupIndex = groupFor(component.type());
    Group& group = groups_[groupIndex];
    // The append test below reads the last item's sequence, so a hole there must go first; the
    // group may be empty afterwards.
    if (!group.items.empty() && group.items.back() == nullptr) {
        compact(groupIndex);
    }
    ++count_;
    Component::HookSeat& seat = seatOf(component);
    seat.group = groupIndex;
    // Components are mostly enabled in creation order, so this is usually an append.
    if (group.items.empty() || group.items.back()->sequence() < component.sequence()) {
        seat.slot = static_cast<uint32_t>(group.items.size());
        group.items.push_back(&component);
        return;
    }
    // The binary search dereferences items, so holes go first. With sequences 3, 7, 9 a new 5
    // takes slot 1, and 7 and 9 are renumbered 2 and 3.
    compact(groupIndex);
    auto at = std::upper_bound(group.items.begin(), group.items.end(), &component,
                               [](const Component* value, const Component* item) {
                                   return value->sequence() < item->sequence();
                               });
    at = group.items.insert(at, &component);
    for (auto it = at; it != group.items.end(); ++it) {
        seatOf(**it).slot = static_cast<uint32_t>(it - group.items.begin());
    }
}

void HookList::remove(Component& component) {
    Component::HookSeat& seat = seatOf(component);
    if (seat.group == Component::HookSeat::none) {
        return;
    }
    if (seat.group == Component::HookSeat::pending) {
        std::erase(pending_, &component);
        seat.group = Component::HookSeat::none;
        return;
    }
    const uint32_t groupIndex = seat.group;
    Group& group = groups_[groupIndex];
    group.items[seat.slot] = nullptr;
    seat.group = Component::HookSeat::none;
    --count_;
    ++group.holes;
    // With 4 items, two holes are left alone (4 > 4 fails) and a third compacts (6 > 4).
    if (walking_ == 0 && group.holes * 2 > group.items.size()) {
        compact(groupIndex);
    }
}

void HookList::compact(uint32_t groupIndex) {
    Group& group = groups_[groupIndex];
    if (group.holes == 0) {
        return;
    }
    std::erase(group.items, nullptr);
    group.holes = 0;
    for (size_t index = 0; index < group.items.size(); ++index) {
        seatOf(*group.items[index]).slot = static_cast<uint32_t>(index);
    }
}

void HookList::settle() {
    for (size_t index = 0; index < groups_.size(); ++index) {
        if (groups_[index].holes * 4 > groups_[index].items.size()) {
            compact(static_cast<uint32_t>(index));
        }
    }
    std::vector<Component*> waiting;
    waiting.swap(pending_);
    for (Component* component : waiting) {
        seatOf(*component).group = Component::HookSeat::none;
        insert(*component);
    }
}

void HookList::dropEmptyGroups() {
    if (walking_ > 0) {
        return;
    }
    std::vector<Group> kept;
    for (Group& group : groups_) {
        if (group.items.size() > group.holes) {
            kept.push_back(std::move(group));
        }
    }
    groups_ = std::move(kept);
    for (size_t index = 0; index < groups_.size(); ++index) {
        // Closing the holes first means the loop below meets no null. Groups have shifted, so
        // seats need their new index.
        compact(static_cast<uint32_t>(index));
        for (Component* component : groups_[index].items) {
            seatOf(*component).group = static_cast<uint32_t>(index);
        }
    }
}

}  // namespace engine
