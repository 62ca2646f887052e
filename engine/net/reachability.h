#pragma once

#include <atomic>

namespace engine::net {

// Whether the device can reach the internet. Starts online; the runner, the desktop app or a test
// switches it. Safe to read and set from any thread.
class Reachability {
public:
    bool isInternetReachable() const { return online_.load(std::memory_order_relaxed); }
    void setInternetReachable(bool online) { online_.store(online, std::memory_order_relaxed); }

private:
    std::atomic<bool> online_{true};
};

}  // namespace engine::net
