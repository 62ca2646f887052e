/*
 * Plays the rewarded ad on real screens against a simulated ads SDK, then compares two records:
 * the SDK's list of calls and the stored coins. A test opens a screen by number, lets time run
 * with seconds(), presses the button and reads both back. Order matters, because a press pays only
 * once the ad has been created and loaded. The parameterised suite at the end of the shop tests
 * probes the coin limit, and the last test compares two ways of being offline.
 */
#include "game/menus/RewardedVideo.h"
#include "game/menus/rewardedVideoFunc.h"
#include "menus_fixture.h"

namespace {

using engine::sdk::AdCall;
using engine::sdk::AdFormat;

// The rewarded-video path on the real shop screens: the holder sits in the main menu and the
// shops, the button ("freeVideoButton") in the shops.
class RewardedVideoTest : public menus_test::MenusTest {
protected:
    engine::sdk::SimulatedAdsSdk& ads() { return platform().simulatedAds(); }
    int coins() { return game::gameConstants::getMoney(); }
    void setOnline(bool online) { platform().reachability().setInternetReachable(online); }

    // A record must match both format and call, so asking for an ad, loading it and showing it are
    // counted apart.
    std::size_t rewarded(AdCall call) {
        std::size_t count = 0;
        for (const engine::sdk::AdCallRecord& record : ads().calls()) {
            count += record.format == AdFormat::rewarded && record.call == call ? 1 : 0;
        }
        return count;
    }

    // Opens the shirt shop and waits until the run's one rewarded ad has loaded.
    void shopWithLoadedAd() {
        screen(1);
        // The wait spans the 1 s delay before the ad is asked for and its loading. A failed ASSERT
        // below leaves only this helper, not the test that called it.
        seconds(2.5);
        ASSERT_EQ(rewarded(AdCall::load), 1u);
        ASSERT_TRUE(game::RewardedVideo::shared().rewardedAd->isLoaded());
    }
};

TEST_F(RewardedVideoTest, APressInTheFirstSecondDoesNothingAndOneVideoPaysOncePerRun) {
    screen(1);
    seconds(0.5);
    // The press itself is accepted; what is missing this early is an ad.
    EXPECT_TRUE(press("Canvas/freeVideoButton"));
    EXPECT_EQ(rewarded(AdCall::create), 0u) << "the ad is asked for 1 s after the holder starts";
    seconds(2.0);
    ASSERT_EQ(rewarded(AdCall::load), 1u);
    const auto requests = ads().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request.keywords, std::vector<std::string>{"game"});
    EXPECT_TRUE(requests[0].request.extras.empty()) << "no consent extra on this path";
    EXPECT_EQ(coins(), 0);

    // Opened by hand, so that finding it closed later can be credited to the reward.
    at("Canvas/failedMsg").setActive(true);
    press("Canvas/freeVideoButton");
    seconds(6.0);
    EXPECT_EQ(rewarded(AdCall::show), 1u);
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(on("Canvas/failedMsg")) << "the reward closes the not-enough-coins popup";
    EXPECT_TRUE(app().log().contains("onSuccess: SS"));
    EXPECT_TRUE(app().log().contains("RewardedAdClosed event received"));
    EXPECT_FALSE(game::RewardedVideo::shared().onUserEarnedReward) << "detached on reward";

    // Pressed again here, then on a second screen: the totals must stay at one create, one show
    // and 100 coins.
    press("Canvas/freeVideoButton");
    seconds(6.0);
    screen(2);
    seconds(3.0);
    press("Canvas/freeVideoButton");
    seconds(6.0);
    EXPECT_EQ(rewarded(AdCall::create), 1u) << "a later holder asks for no second ad";
    EXPECT_EQ(rewarded(AdCall::show), 1u);
    EXPECT_EQ(coins(), 100);

    setOnline(false);
    press("Canvas/freeVideoButton");
    EXPECT_TRUE(on("Canvas/internetMsg")) << "offline, the garage's video-unavailable popup";
    EXPECT_EQ(coins(), 100);
}

struct CapCase {
    int stored;
    int after;
};

class RewardedVideoCapTest : public RewardedVideoTest,
                             public ::testing::WithParamInterface<CapCase> {};

TEST_P(RewardedVideoCapTest, TheRewardAddsExactly100CoinsUpTo98999) {
    shopWithLoadedAd();
    // Stored after the shop has opened, so the reward has to add to the current balance and not to
    // one remembered from opening.
    store().setInt(game::gameConstants::coinsPreFix, GetParam().stored);
    press("Canvas/freeVideoButton");
    seconds(6.0);
    EXPECT_EQ(coins(), GetParam().after);
}

// The limit applies to the balance before the reward: 98999 still gets its 100 and ends at 99099,
// while 99000 gets nothing.
INSTANTIATE_TEST_SUITE_P(Coins, RewardedVideoCapTest,
                         ::testing::Values(CapCase{0, 100}, CapCase{98999, 99099},
                                           CapCase{99000, 99000}));

TEST_F(RewardedVideoTest, OfflineOpensTheShopPopupButDoesNothingInGameplay) {
    shopWithLoadedAd();
    setOnline(false);
    press("Canvas/freeVideoButton");
    EXPECT_TRUE(on("Canvas/internetMsg"));
    EXPECT_EQ(rewarded(AdCall::show), 0u);

    screen(6);
    auto& button =
        app().scene().createObject("videoButton").addComponent<game::rewardedVideoFunc>();
    // Loading the ad may already have logged lines, so only those written after this point are
    // searched.
    const std::size_t linesBefore = app().log().lines().size();
    app().runAsFrameWork([&] { button.showVideoAd(); });
    seconds(6.0);
    EXPECT_EQ(rewarded(AdCall::show), 0u);
    EXPECT_EQ(coins(), 0);
    for (std::size_t index = linesBefore; index < app().log().lines().size(); ++index) {
        EXPECT_EQ(app().log().lines()[index].text.find("Rewarded"), std::string::npos);
    }
}

}  // namespace
