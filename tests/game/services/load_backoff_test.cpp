/*
 * Checks the delays LoadBackoff hands out: the given number of zero waits, then 2 doubling up to a
 * cap of 64, until a reset.
 */
#include <gtest/gtest.h>

#include "game/services/load_backoff.h"

using namespace game;

namespace {

TEST(LoadBackoff, RetriesAtOnceThenDoublesUpToTheCapAndResets) {
    struct Case {
        int immediate;
        std::vector<float> waits;
    };
    const Case cases[] = {
        {0, {2, 4, 8, 16, 32, 64, 64}},
        {2, {0, 0, 2, 4, 8, 16, 32, 64, 64}},
    };
    for (const Case& c : cases) {
        LoadBackoff backoff;
        // The second round shows that reset() restores both the immediate retries and the
        // doubling.
        for (int round = 0; round < 2; ++round) {
            std::vector<float> waits;
            for (size_t i = 0; i < c.waits.size(); ++i) {
                waits.push_back(backoff.afterFailure(c.immediate));
            }
            EXPECT_EQ(waits, c.waits) << "immediate " << c.immediate << ", round " << round;
            backoff.reset();
        }
    }
}

}  // namespace
