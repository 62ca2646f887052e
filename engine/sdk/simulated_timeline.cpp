#include "engine/sdk/simulated_timeline.h"

#include <algorithm>

namespace engine::sdk {

void SimulatedTimeline::schedule(double delaySeconds, MainQueue::Work work) {
    if (delaySeconds <= 0.0) {
        queue_.post(std::move(work));
        return;
    }
    std::lock_guard lock(mutex_);
    entries_.push_back({now_ + delaySeconds, nextOrder_++, std::move(work)});
}

void SimulatedTimeline::advance(double seconds) {
    // Posting happens outside the lock so a queue drained at the same time never waits on us.
    for (Entry& entry : takeDue(seconds)) {
        queue_.post(std::move(entry.work));
    }
}

std::vector<SimulatedTimeline::Entry> SimulatedTimeline::takeDue(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += std::max(seconds, 0.0);
    auto notDue = [this](const Entry& entry) { return entry.due > now_; };
    // Called every frame, and most frames nothing is due: then no partition and no buffer.
    if (std::all_of(entries_.begin(), entries_.end(), notDue)) {
        return {};
    }
    auto split = std::stable_partition(entries_.begin(), entries_.end(), notDue);
    std::vector<Entry> due(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    return due;
}

double SimulatedTimeline::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool SimulatedTimeline::idle() const {
    std::lock_guard lock(mutex_);
    return entries_.empty();
}

}  // namespace engine::sdk
