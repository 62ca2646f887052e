/*
 * Drives the simulated ads SDK through loads, shows, teardown, consent and initialization, and
 * compares the events its listeners receive with expected lists. Time moves only when a test
 * advances it: sdk.advance() puts the work that has come due on the MainQueue, and queue.drain()
 * then runs the handlers on the calling thread. The fixture's run() does both; tests that look at
 * the gap between them call the two steps separately. Handlers made by recorder() append to one
 * shared list, so the order across several ads can be checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/simulated_ads_sdk.h"

namespace engine::sdk {
namespace {

class SimulatedAdsSdkTest : public ::testing::Test {
protected:
    // Records every event of one ad as a short line, "name" or "name:detail".
    AdListener recorder() {
        // The handlers capture the fixture, not the ad, so they can still record after the test
        // has dropped its handle to the ad.
        AdListener l;
        l.loaded = [this] { events.push_back("loaded"); };
        l.failedToLoad = [this](const std::string& m) { events.push_back("failedToLoad:" + m); };
        l.opened = [this] { events.push_back("opened"); };
        l.closed = [this] { events.push_back("closed"); };
        l.leftApplication = [this] { events.push_back("leftApplication"); };
        l.failedToShow = [this](const std::string& m) { events.push_back("failedToShow:" + m); };
        l.earnedReward = [this](const Reward& r) { events.push_back("reward:" + r.type); };
        return l;
    }

    void run(double seconds) {
        // Advancing comes first because it fills the queue; drained the other way round, events
        // due in this step would wait for the next call.
        sdk.advance(seconds);
        queue.drain();
    }

    using Lines = std::vector<std::string>;

    MainQueue queue;
    net::Reachability reachability;
    // Declared after the queue and the reachability because it is constructed from both; members
    // are initialized in declaration order.
    SimulatedAdsSdk sdk{queue, &reachability};
    Lines events;
};

TEST_F(SimulatedAdsSdkTest, LoadReportsOnlyAfterItsDelayAndOnlyWhenDrained) {
    sdk.setBehaviour("good", {.loadDelay = 2.0});
    sdk.setBehaviour("empty", {.loadDelay = 1.0, .fills = false, .loadError = "No fill"});
    auto good = sdk.createInterstitial("good");
    auto empty = sdk.createInterstitial("empty");
    good->setListener(recorder());
    empty->setListener(recorder());
    good->load({});
    empty->load({});

    run(0.5);
    EXPECT_TRUE(events.empty());
    // The clock now stands at 1.5 s: the empty unit's load was due at 1.0 and is queued, while the
    // good one is not due until 2.0.
    sdk.advance(1.0);
    EXPECT_TRUE(events.empty()) << "nothing runs before the queue is drained";
    queue.drain();
    EXPECT_EQ(events, Lines{"failedToLoad:No fill"});
    // This reaches exactly 2.0 s, and work due at the very moment the clock reaches counts as due.
    run(0.5);
    EXPECT_EQ(events, (Lines{"failedToLoad:No fill", "loaded"}));
    EXPECT_TRUE(good->isLoaded());
    EXPECT_FALSE(empty->isLoaded());
}

// A banner is on screen once it is both shown and loaded, until it is hidden or destroyed; one
// that found no fill never is.
TEST_F(SimulatedAdsSdkTest, ABannerIsOnScreenWhileShownAndLoaded) {
    AdUnitBehaviour empty;
    empty.fills = false;
    sdk.setBehaviour("empty", empty);
    auto banner = sdk.createBanner("b", BannerSize::smart, BannerPosition::top);
    banner->show();
    EXPECT_FALSE(sdk.bannerOnScreen()) << "not loaded yet";
    banner->load({});
    run(1.0);
    EXPECT_TRUE(sdk.bannerOnScreen());
    banner->hide();
    EXPECT_FALSE(sdk.bannerOnScreen());
    // Hiding keeps the loaded ad, so showing it again needs no second load.
    banner->show();
    EXPECT_TRUE(sdk.bannerOnScreen());
    banner->destroy();
    EXPECT_FALSE(sdk.bannerOnScreen());
    auto unfilled = sdk.createBanner("empty", BannerSize::smart, BannerPosition::top);
    unfilled->load({});
    unfilled->show();
    run(1.0);
    EXPECT_FALSE(sdk.bannerOnScreen());
}

TEST_F(SimulatedAdsSdkTest, RequestsAreRecordedWithKeywordsAndExtras) {
    auto banner = sdk.createBanner("b", BannerSize::smart, BannerPosition::top);
    banner->load({{"game"}, {{"npa", "1"}}});
    // The record exists as soon as load() returns; neither the clock nor the queue has moved.
    ASSERT_EQ(sdk.requests().size(), 1u);
    const AdRequestRecord request = sdk.requests()[0];
    EXPECT_EQ(request.format, AdFormat::banner);
    EXPECT_EQ(request.unitId, "b");
    EXPECT_EQ(request.request.keywords, Lines{"game"});
    EXPECT_EQ(request.request.extras.at("npa"), "1");
}

TEST_F(SimulatedAdsSdkTest, RewardedShowPlaysTheConfiguredCourse) {
    struct Case {
        const char* name;
        AdUnitBehaviour behaviour;
        // When false, show() is called on an ad that was never loaded, which is how the "not
        // loaded" case differs from "watched".
        bool loadFirst;
        // The whole list expected from load to close, so a missing, extra or misplaced event fails
        // the case.
        Lines after;
    };
    const AdUnitBehaviour watched{.loadDelay = 1.0, .onScreenSeconds = 3.0};
    const AdUnitBehaviour early{.loadDelay = 1.0, .onScreenSeconds = 3.0, .watchedToReward = false};
    const AdUnitBehaviour broken{.loadDelay = 1.0, .showSucceeds = false, .showError = "busy"};
    const AdUnitBehaviour tapped{.loadDelay = 1.0, .onScreenSeconds = 3.0, .tapped = true};
    const Case cases[] = {
        {"watched", watched, true, {"loaded", "opened", "reward:coins", "closed"}},
        {"closed early", early, true, {"loaded", "opened", "closed"}},
        {"show fails", broken, true, {"loaded", "failedToShow:busy"}},
        {"not loaded", watched, false, {"failedToShow:Ad is not ready"}},
        {"tapped", tapped, true, {"loaded", "opened", "leftApplication", "reward:coins", "closed"}},
    };
    for (const Case& c : cases) {
        events.clear();
        // Behaviour is set per unit id, so using the case name as the id keeps the courses apart
        // on the one SDK the cases share.
        sdk.setBehaviour(c.name, c.behaviour);
        auto ad = sdk.createRewarded(c.name);
        ad->setListener(recorder());
        if (c.loadFirst) {
            ad->load({});
            run(1.0);
        }
        ad->show();
        EXPECT_FALSE(ad->isLoaded()) << c.name << ": an ad is shown once";
        // The zero-length run delivers what is due at once without moving the clock; the next one
        // covers the three seconds an ad is set to stay on screen.
        run(0.0);
        run(3.0);
        EXPECT_EQ(events, c.after) << c.name;
    }
}

TEST_F(SimulatedAdsSdkTest, ShownAdKeepsItsHandlersWhenDropped) {
    auto ad = sdk.createRewarded("r");
    ad->setListener(recorder());
    ad->load({});
    run(1.0);
    ad->show();
    // Drops the test's handle while the ad is showing. The reward and the close must still reach
    // the listener, since a caller may let go of an ad right after showing it.
    ad.reset();
    run(10.0);
    EXPECT_EQ(events, (Lines{"loaded", "opened", "reward:coins", "closed"}));
}

TEST_F(SimulatedAdsSdkTest, QueuedEventsReachNobodyAfterClearOrDestroy) {
    auto cleared = sdk.createInterstitial("a");
    auto destroyed = sdk.createInterstitial("b");
    cleared->setListener(recorder());
    destroyed->setListener(recorder());
    cleared->load({});
    destroyed->load({});
    // Advancing without draining leaves both load results waiting in the queue, so the calls below
    // act on events already posted but not yet delivered.
    sdk.advance(1.0);
    cleared->clearListener();
    destroyed->destroy();
    queue.drain();
    EXPECT_TRUE(events.empty());
    // Clearing the listener only silences the ad, which stays loaded; destroying it also gives up
    // the loaded ad.
    EXPECT_TRUE(cleared->isLoaded());
    EXPECT_FALSE(destroyed->isLoaded());
    destroyed->load({});
    EXPECT_TRUE(sdk.timeline().idle()) << "a destroyed ad loads nothing";
}

TEST_F(SimulatedAdsSdkTest, DestroyedAdOnScreenStillReportsUntilClosed) {
    auto ad = sdk.createInterstitial("a");
    ad->setListener(recorder());
    ad->load({});
    run(1.0);
    ad->show();
    // Destroying an ad already on screen does not cut its course short: its close is still
    // reported, so code waiting for that event is not left hanging.
    ad->destroy();
    run(10.0);
    EXPECT_EQ(events, (Lines{"loaded", "opened", "closed"}));
    ad->show();
    run(10.0);
    // Not even a failedToShow arrives, unlike showing a live ad that was never loaded.
    EXPECT_EQ(events.size(), 3u) << "a destroyed ad shows nothing more";
}

TEST_F(SimulatedAdsSdkTest, HandlerMayReplaceItsOwnListener) {
    auto ad = sdk.createInterstitial("a");
    AdListener listener;
    listener.failedToLoad = [&](const std::string&) {
        // Clears the listener from inside one of its own handlers. The line after still uses the
        // captures, so the running handler has to outlive its removal from the ad.
        ad->clearListener();
        events.push_back("handled");
    };
    ad->setListener(listener);
    // Being offline makes the load fail, which is what triggers the handler.
    reachability.setInternetReachable(false);
    ad->load({});
    run(1.0);
    EXPECT_EQ(events, Lines{"handled"});
}

TEST_F(SimulatedAdsSdkTest, OfflineLoadsFailWithNetworkError) {
    reachability.setInternetReachable(false);
    auto ad = sdk.createBanner("b", BannerSize::smart, BannerPosition::top);
    ad->setListener(recorder());
    ad->load({});
    run(1.0);
    EXPECT_EQ(events, Lines{"failedToLoad:Network error"});
}

TEST_F(SimulatedAdsSdkTest, InitializationCompletesOrFailsAfterItsDelay) {
    for (bool succeeds : {true, false}) {
        sdk.setInitialization({.succeeds = succeeds, .delay = 0.5, .error = "no adapter"});
        std::vector<InitializationStatus> statuses;
        sdk.initialize([&](const InitializationStatus& s) { statuses.push_back(s); });
        // 0.4 s falls short of the 0.5 s delay; the further 0.1 s reaches it, and the callback
        // runs once whether initialization succeeds or fails.
        run(0.4);
        EXPECT_TRUE(statuses.empty());
        run(0.1);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].complete, succeeds);
        EXPECT_EQ(statuses[0].message, succeeds ? "" : "no adapter");
    }
    // Attempts are counted, including the one that failed.
    EXPECT_EQ(sdk.initializeCount(), 2);
}

TEST_F(SimulatedAdsSdkTest, ConsentAndOptionsAreRecordedInOrder) {
    sdk.setPartnerRestrictDataCollection(false);
    sdk.setPartnerHasUserConsent(true);
    sdk.setPartnerConsentMetadata(true);
    sdk.setPartnerConsentRequired(true);
    sdk.setPartnerConsentString("1");
    sdk.setPauseAppOnFullScreenAd(true);
    // Calls are logged in the order made, flags as true or false and the string as given. The
    // pause option is not a consent call and stays out of this list.
    EXPECT_EQ(sdk.consentCalls(),
              (Lines{"restrictDataCollection=false", "hasUserConsent=true", "consentMetadata=true",
                     "consentRequired=true", "consentString=1"}));
    EXPECT_TRUE(sdk.pausesAppOnFullScreenAd());
}

TEST_F(SimulatedAdsSdkTest, EventsFiredFromAnotherThreadRunOnTheDrainingThread) {
    std::vector<std::thread::id> ranOn;
    auto ad = sdk.createInterstitial("a");
    AdListener listener;
    listener.loaded = [&] { ranOn.push_back(std::this_thread::get_id()); };
    ad->setListener(listener);
    ad->load({});

    std::thread network([this] { sdk.advance(1.0); });
    // Joining before the checks means the other thread is finished with the queue, and that ranOn
    // is not read while a handler could be writing to it.
    network.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_FALSE(queue.empty());
    queue.drain();
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST(SimulatedTimeline, DueWorkIsPostedInDueOrderTiesInSchedulingOrder) {
    MainQueue queue;
    SimulatedTimeline timeline(queue);
    std::string order;
    timeline.schedule(2.0, [&] { order += "c"; });
    timeline.schedule(1.0, [&] { order += "a"; });
    timeline.schedule(1.0, [&] { order += "b"; });
    timeline.schedule(0.0, [&] { order += "0"; });
    // One step passes all four due times, so the order comes from the timeline and not from
    // separate advances: 0 s first, then the two at 1 s as scheduled, then 2 s, though that one
    // was scheduled first.
    timeline.advance(5.0);
    queue.drain();
    EXPECT_EQ(order, "0abc");
    EXPECT_TRUE(timeline.idle());
}

}  // namespace
}  // namespace engine::sdk
