#pragma once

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
    }

    // Runs everything posted so far, in posting order. Work posted while draining waits for the
    // next drain, so one drain always ends.
    void drain() {
        std::vector<Work> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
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
};

}  // namespace engine
