#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/main_queue.h"

namespace engine::sdk {

// Deterministic time for the simulated SDKs. Work scheduled with a delay is posted to the main
// queue when `advance` moves the timeline past its due time, in due order (ties in scheduling
// order); work without delay is posted at once. `advance` and `schedule` may be called from any
// thread; the work itself only ever runs where the queue is drained.
class SimulatedTimeline {
public:
    explicit SimulatedTimeline(MainQueue& queue) : queue_(queue) {}

    void schedule(double delaySeconds, MainQueue::Work work);
    void advance(double seconds);
    double now() const;
    bool idle() const;

private:
    struct Entry {
        double due;
        std::uint64_t order;
        MainQueue::Work work;
    };

    std::vector<Entry> takeDue(double seconds);

    MainQueue& queue_;
    mutable std::mutex mutex_;
    double now_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine::sdk
