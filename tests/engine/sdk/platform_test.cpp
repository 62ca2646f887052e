/*
 * Runs the SDK platform inside a test app and steps it frame by frame. The tests cover when
 * simulated ad events reach their listener, how a full-screen ad holds the game and lets it go,
 * and how the link opener is swapped. Ads are set up by unit name before they are created, and
 * events arrive only as frames run.
 */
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
    // Stops game time, so the load can only come due if the delay is counted in real frame time.
    app.time().timeScale = 0.0f;

    // With frames of a sixtieth of a second, 30 frames make up the 0.5 second delay: frame 30
    // posts the event and frame 31 delivers it.
    frames(29);
    EXPECT_EQ(loadedInFrame, -1);
    frames(1);
    EXPECT_EQ(loadedInFrame, -1) << "the frame that passes the due time only posts the event";
    frames(1);
    EXPECT_EQ(loadedInFrame, 31);
}

// As on a device: with the SDK asked to pause the app, the game stands still under a full-screen
// ad (no game time, no frame of the scene) and goes on once it closes; without, it plays on.
TEST_F(PlatformTest, AFullScreenAdHoldsTheGameUntilItClosesOnlyWhenAskedTo) {
    Platform& platform = app.require<Platform>();
    platform.simulatedAds().setBehaviour("unit", {.loadDelay = 0.0, .onScreenSeconds = 1.0});
    // Both rounds share one app, so the second also shows that the first ad left no hold behind.
    for (const bool pauses : {true, false}) {
        SCOPED_TRACE(pauses ? "pausing" : "not pausing");
        platform.ads().setPauseAppOnFullScreenAd(pauses);
        auto ad = platform.ads().createInterstitial("unit");
        bool closed = false;
        AdListener listener;
        listener.closed = [&] { closed = true; };
        ad->setListener(listener);
        ad->load({});
        // Even with no delay a load takes two frames, one to post the event and one to deliver it.
        frames(2);
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
        frames(1);
        // Read one frame after show, so that the ad is already up when the comparison starts.
        const auto gameTime = app.time().time;
        const std::int64_t frameCount = app.time().frameCount;
        frames(30);
        EXPECT_EQ(app.heldByPlatform(), pauses);
        EXPECT_EQ(app.time().time == gameTime, pauses);
        EXPECT_EQ(app.time().frameCount == frameCount, pauses);
        // The 30 frames before fall within the ad's one second on screen; these 40 take it past
        // the end.
        frames(40);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(app.heldByPlatform());
        const auto afterClose = app.time().time;
        frames(1);
        EXPECT_GT(app.time().time, afterClose);
    }
}

TEST_F(PlatformTest, LinkOpenerCanBeReplaced) {
    Platform& platform = app.require<Platform>();
    ASSERT_NE(platform.recordedLinks(), nullptr);
    platform.useLinkOpener(std::make_unique<net::RecordingLinkOpener>());
    // Null although the new opener records too: recordedLinks does not follow an opener passed in
    // from outside.
    EXPECT_EQ(platform.recordedLinks(), nullptr);
    EXPECT_TRUE(platform.links().open("https://example.org"));
}

}  // namespace
}  // namespace engine::sdk
