#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread (platform callbacks, web replies) to run on the main loop, between
// frames. Posting is thread-safe; draining happens only on the main thread.
class MainQueue {
public:
    using Work = std::function<void()>;

    void post(Work work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        posted_.store(true, std::memory_order_release);
    }

    // Runs everything posted so far, in posting order. Work posted while draining waits for the
    // next drain, so one drain always ends.
    void drain() {
        // Most frames have nothing posted: no lock taken then. Work posted after this look runs
        // at the next drain, as it would had it come just after the swap.
        if (!posted_.load(std::memory_order_acquire)) {
            return;
        }
        std::vector<Work> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
            posted_.store(false, std::memory_order_relaxed);
        }
        for (Work& work : batch) {
            work();
        }
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Work> pending_;
    std::atomic<bool> posted_{false};
};

}  // namespace engine
