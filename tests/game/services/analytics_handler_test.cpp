/*
 * Starts the analytics component on two objects in turn and checks the simulated SDK's record for
 * one initialize event followed by one design event per start.
 */
#include <gtest/gtest.h>

#include "game/services/analyticsHandler.h"
#include "services_fixture.h"

using namespace game;

namespace {

using engine::sdk::AnalyticsEventKind;

class AnalyticsHandlerTest : public services_test::ServicesTest {};

TEST_F(AnalyticsHandlerTest, EachStartInitialisesAndSendsOneDesignEvent) {
    make("Analytics").addComponent<analyticsHandler>();
    frames(2);
    make("AnalyticsOfNextScene").addComponent<analyticsHandler>();
    frames(2);
    const auto& events = platform.simulatedAnalytics().events();
    ASSERT_EQ(events.size(), 4u);
    // Steps by two because events come in pairs: 0 and 2 must be initialize, 1 and 3 design.
    for (size_t i = 0; i < events.size(); i += 2) {
        EXPECT_EQ(events[i].kind, AnalyticsEventKind::initialize);
        EXPECT_EQ(events[i + 1].kind, AnalyticsEventKind::design);
        EXPECT_EQ(events[i + 1].eventId, "eventName");
        EXPECT_EQ(events[i + 1].value, 50.0);
    }
}

}  // namespace
