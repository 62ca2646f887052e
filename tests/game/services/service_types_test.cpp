/*
 * Looks services up under the names that registerServiceTypes records, then sets a field and calls
 * a method of a live AdService by name.
 */
#include <gtest/gtest.h>

#include "game/services/AdService.h"
#include "game/services/service_types.h"
#include "services_fixture.h"

using namespace game;

namespace {

class ServiceTypesTest : public services_test::ServicesTest {};

TEST_F(ServiceTypesTest, ConfigurationIsReachableByName) {
    registerServiceTypes(app.types());
    const engine::TypeInfo* adService = app.types().find("AdService");
    ASSERT_NE(adService, nullptr);
    for (const char* field :
         {"BannerID", "RewardedVideoId", "PackageName", "InterstitialIds", "storeLinkPrefix"}) {
        EXPECT_NE(adService->field(field), nullptr) << field;
    }
    const engine::TypeInfo* board = app.types().find("leaderBoardHandler");
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->field("leaderBoardID"), nullptr);
    EXPECT_NE(app.types().find("analyticsHandler"), nullptr);

    AdService& service = make("AdService").addComponent<AdService>();
    // The accessor gives a reference into the object passed in, so this assignment changes the
    // service itself; the type named must be the field's own.
    adService->field("InterstitialIds")->as<std::vector<std::string>>(&service) = {"A", "B"};
    EXPECT_TRUE(service.callMethod("LoadInterstitial"));
    EXPECT_EQ(service.interstitialCounter, 0);
}

}  // namespace
