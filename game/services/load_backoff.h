#pragma once

#include <algorithm>

namespace game {

// How long to wait before reloading an ad after consecutive load failures, so an unreachable
// network does not turn into an endless stream of requests. The first `immediateRetries`
// failures retry at once (a rotation skips a failing id without waiting); after them the waits
// are 2, 4, 8 ... s up to the cap. A successful load resets the count.
class LoadBackoff {
public:
    static constexpr float firstWait = 2.0f;
    static constexpr float longestWait = 64.0f;

    // Counts one more failure and returns the wait before the next load, in seconds.
    float afterFailure(int immediateRetries) {
        ++failures_;
        const int waited = failures_ - std::max(immediateRetries, 0);
        if (waited <= 0) {
            return 0.0f;
        }
        float wait = firstWait;
        for (int i = 1; i < waited && wait < longestWait; ++i) {
            wait *= 2.0f;
        }
        return std::min(wait, longestWait);
    }

    void reset() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace game
