/*
 * Fills an empty registry with the football components, then looks each one up by name and checks
 * that it can be created and that its listed method is found.
 */
#include "game/football/football_types.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace game;

namespace {

TEST(FootballTypes, EveryComponentCanBeMadeByNameAndCalledByItsMethodNames) {
    engine::TypeRegistry registry;
    registerFootballTypes(registry);
    // A null method means that only creation is checked.
    const std::pair<const char*, const char*> types[] = {
        {"ballHandler", "resetPowers"}, {"goalHandler", "ResetBall"},
        {"followBall", nullptr},        {"followBallPos", nullptr},
        {"myBallScript", "setJump"},    {"ballControlScript", nullptr},
        {"swipeUpTutorial", nullptr},   {"realeaseBall", nullptr},
    };
    for (const auto& [name, method] : types) {
        const engine::TypeInfo* info = registry.find(name);
        // Has to stop the test here, since info is dereferenced next.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->create) << name;
        if (method != nullptr) {
            EXPECT_NE(info->method(method), nullptr) << name << "." << method;
        }
    }
}

}  // namespace
