#include "engine/core/hook_list.h"

namespace engine {
namespace {

bool earlier(const Component* a, const Component* b) {
    return a->sequence() < b->sequence();
}

}  // namespace

void HookList::insertSorted(Component& component) {
    // Components are mostly enabled in creation order, so this is usually an append.
    auto at = std::upper_bound(items_.begin(), items_.end(), &component,
                               [](const Component* value, const Component* item) {
                                   return item != nullptr && earlier(value, item);
                               });
    items_.insert(at, &component);
}

void HookList::add(Component& component) {
    if (walking_ > 0) {
        pending_.push_back(&component);
    } else {
        insertSorted(component);
    }
}

void HookList::remove(Component& component) {
    auto pending = std::find(pending_.begin(), pending_.end(), &component);
    if (pending != pending_.end()) {
        pending_.erase(pending);
        return;
    }
    auto found = std::find(items_.begin(), items_.end(), &component);
    if (found == items_.end()) {
        return;
    }
    if (walking_ > 0) {
        *found = nullptr;
        holes_ = true;
    } else {
        items_.erase(found);
    }
}

void HookList::settle() {
    if (holes_) {
        std::erase(items_, nullptr);
        holes_ = false;
    }
    for (Component* component : pending_) {
        insertSorted(*component);
    }
    pending_.clear();
}

}  // namespace engine
