/*
 * Drives a queue that other threads post to and the test thread drains, first checking that work
 * posted during a drain waits for the next one, then letting four threads post 8000 items between
 * them while drains go on.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_queue.h"

namespace {

TEST(MainQueueTest, WorkFromOtherThreadsRunsOnceEachAndWorkPostedWhileDrainingWaitsForTheNext) {
    engine::MainQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(2); });
    });
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_FALSE(queue.empty());
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue.empty());

    // Posts race with drains: each piece of work runs exactly once, nothing is left behind.
    constexpr int threads = 4;
    constexpr int each = 2000;
    std::vector<int> counts(threads * each, 0);
    std::atomic<int> done{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < threads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int index = 0; index < each; ++index) {
                // Each item has its own slot: thread 2 with index 5 writes slot 2 * 2000 + 5 =
                // 4005. A lost item leaves 0 there and a repeated one 2. Plain ints are enough
                // because they are touched only inside drains on the test thread.
                queue.post([&counts, at = thread * each + index] { ++counts[at]; });
            }
            ++done;
        });
    }
    while (done.load() < threads) {
        queue.drain();
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // Work posted after the loop's last drain may still be queued, so one more is needed once the
    // posters have ended.
    queue.drain();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), threads * each);
}

}  // namespace
