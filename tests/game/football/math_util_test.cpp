/*
 * Table tests for two numeric helpers: rounding that sends ties to the even neighbour, and the
 * angle in degrees between two vectors.
 */
#include "engine/core/math_util.h"

#include <gtest/gtest.h>

namespace {

struct RoundCase {
    double value;
    int expected;
};

TEST(MathUtil, RoundsHalvesToTheEvenNeighbour) {
    // Ties go either way by parity, 88.5 down to 88 but 89.5 up to 90; 89.49 and 90.51 simply go
    // to the nearest.
    const RoundCase cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2},    {-0.5, 0},
                               {-1.5, -2},  {-2.5, -2},  {88.5, 88},  {89.5, 90},
                               {89.49, 89}, {90.51, 91}, {-0.51, -1}, {7.0, 7}};
    for (const RoundCase& c : cases) {
        EXPECT_EQ(engine::roundHalfEven(c.value), c.expected) << c.value;
    }
}

struct AngleCase {
    glm::vec3 from;
    glm::vec3 to;
    float expected;
};

TEST(MathUtil, AngleBetweenDirectionsIgnoresTheirLength) {
    // A zero vector has no direction and gives 0, but vectors only 0.001 long must still give
    // their true 90.
    const AngleCase cases[] = {
        {{0, 0, 1}, {0, 0, 5}, 0.0f},  {{0, 0, 1}, {0, 0, -2}, 180.0f},
        {{0, 0, 3}, {4, 0, 0}, 90.0f}, {{1, 0, 1}, {0, 0, 1}, 45.0f},
        {{0, 0, 0}, {0, 0, 1}, 0.0f},  {{0, 1e-3f, 0}, {0, 0, 1e-3f}, 90.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(engine::angleBetween(c.from, c.to), c.expected, 1e-3f);
    }
}

}  // namespace
