#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/types.h"

namespace engine {
namespace {

struct Conversion {
    ArgumentKind wanted;
    Argument given;
    Argument expected;  // monostate with `fails` set: an Error
    bool fails = false;
};

// The one rule by-name calls follow (buttons, scenarios, delayed calls): numbers convert, a float
// outside the int range is refused rather than cast (the cast would be undefined).
TEST(ConvertArgument, FollowsTheRegistrysRuleAndNeverCastsOutOfRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Conversion> cases = {
        {ArgumentKind::Int, 2.0f, 2},
        {ArgumentKind::Int, 2.9f, 2},
        {ArgumentKind::Int, -2147483648.0f, std::numeric_limits<int>::min()},
        {ArgumentKind::Int, 2147483648.0f, {}, true},
        {ArgumentKind::Int, 3e9f, {}, true},
        {ArgumentKind::Int, -3e9f, {}, true},
        {ArgumentKind::Int, nan, {}, true},
        {ArgumentKind::Int, std::numeric_limits<float>::infinity(), {}, true},
        {ArgumentKind::Int, true, {}, true},
        {ArgumentKind::Float, 3, 3.0f},
        {ArgumentKind::Bool, false, false},
        {ArgumentKind::Bool, 0, {}, true},
        {ArgumentKind::String, std::string("x"), std::string("x")},
        {ArgumentKind::String, 1, {}, true},
        {ArgumentKind::None, 1, {}},
        {ArgumentKind::None, std::string("ignored"), {}},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(std::string(argumentKindName(c.wanted)) + " from kind " +
                     std::to_string(c.given.index()));
        if (c.fails) {
            EXPECT_THROW(convertArgument(c.wanted, c.given, "m"), Error);
        } else {
            EXPECT_EQ(convertArgument(c.wanted, c.given, "m"), c.expected);
        }
    }
}

}  // namespace
}  // namespace engine
