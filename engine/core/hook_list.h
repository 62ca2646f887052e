#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The components that receive one per-frame hook, in creation order. While it is walked,
// removals leave holes and additions wait, so a walk never sees a change made during it.
class HookList {
public:
    void add(Component& component);
    void remove(Component& component);
    size_t size() const { return items_.size() + pending_.size(); }

    template <class Visit>
    void forEach(Visit&& visit) {
        ++walking_;
        const size_t count = items_.size();
        for (size_t index = 0; index < count; ++index) {
            if (Component* component = items_[index]) {
                visit(*component);
            }
        }
        if (--walking_ == 0) {
            settle();
        }
    }

private:
    void settle();
    void insertSorted(Component& component);

    std::vector<Component*> items_;
    std::vector<Component*> pending_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
