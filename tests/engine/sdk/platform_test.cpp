#include <gtest/gtest.h>

#include "engine/sdk/platform.h"
#include "tests/support/test_app.h"

namespace engine::sdk {
namespace {

class PlatformTest : public testing_support::AppTest {};

TEST_F(PlatformTest, SimulatedAdsFollowRealFrameTimeAndDeliverBetweenFrames) {
    Platform& platform = app.require<Platform>();
    platform.simulatedAds().setBehaviour("unit", {.loadDelay = 0.5});
    auto ad = platform.ads().createInterstitial("unit");
    std::int64_t loadedInFrame = -1;
    AdListener listener;
    listener.loaded = [&] {
        EXPECT_TRUE(app.inFrame());
        loadedInFrame = app.time().frameCount;
    };
    ad->setListener(listener);
    ad->load({});
    app.time().timeScale = 0.0f;

    frames(29);
    EXPECT_EQ(loadedInFrame, -1);
    frames(1);
    EXPECT_EQ(loadedInFrame, -1) << "the frame that passes the due time only posts the event";
    frames(1);
    EXPECT_EQ(loadedInFrame, 31);
}

TEST_F(PlatformTest, LinkOpenerCanBeReplaced) {
    Platform& platform = app.require<Platform>();
    ASSERT_NE(platform.recordedLinks(), nullptr);
    platform.useLinkOpener(std::make_unique<net::RecordingLinkOpener>());
    EXPECT_EQ(platform.recordedLinks(), nullptr);
    EXPECT_TRUE(platform.links().open("https://example.org"));
}

}  // namespace
}  // namespace engine::sdk
