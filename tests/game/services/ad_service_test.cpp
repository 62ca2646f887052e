/*
 * Plays the ad service against a simulated ad SDK that records its calls, and checks which unit
 * ids are loaded and shown, what reaches analytics and the log, and when callbacks run. A test
 * makes a service, sets behaviour or the online state, initialises, and lets simulated seconds
 * pass, since loads, shows and retries need time to finish. Interstitials rotate through a list of
 * ids, while the banner and the rewarded ad have one id each. Consent and behaviour must be in
 * place before the loads they are meant to affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "game/services/AdService.h"
#include "services_fixture.h"

using namespace game;

namespace {

using engine::sdk::AdCall;
using engine::sdk::AdFormat;
using Units = std::vector<std::string>;

class AdServiceTest : public services_test::ServicesTest {
protected:
    // The fields are filled before the first frame, as the start step reports the package name.
    AdService& makeService(Units ids = {"A", "B", "C"}, const std::string& name = "AdService") {
        AdService& service = make(name).addComponent<AdService>();
        service.InterstitialIds = std::move(ids);
        service.PackageName = "com.maker.carcombat";
        return service;
    }

    AdService& initialisedService(Units ids = {"A", "B", "C"}) {
        AdService& service = makeService(std::move(ids));
        service.InitializeAds();
        seconds(2.0f);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(service.initialized);
        return service;
    }

    // One show point of a screen: show the interstitial, load the next, then let time pass.
    void showPoint(AdService& service) {
        service.ShowInterstitial();
        // The replacement starts loading while the shown ad is still open; the six seconds then
        // let the load finish and the ad close.
        service.LoadInterstitial();
        seconds(6.0f);
    }

    // Returns the raw action numbers in order and, on the way, checks that the events agree on
    // type, network and placement.
    std::vector<int> adActions() const {
        std::vector<int> actions;
        for (const auto& event : platform.simulatedAnalytics().events()) {
            EXPECT_EQ(event.type, engine::sdk::AdType::interstitial);
            EXPECT_EQ(event.network, "admob");
            EXPECT_EQ(event.placement, "");
            actions.push_back(static_cast<int>(event.action));
        }
        return actions;
    }
};

TEST_F(AdServiceTest, BeforeInitialisationNothingShowsButTheRotationStarts) {
    AdService& service = makeService();
    frames(1);
    service.showBanner();
    service.HideBanner();
    service.ShowInterstitial();
    int fails = 0;
    service.ShowRewardedAd([] { FAIL() << "no reward without an ad"; }, [&] { ++fails; });
    // The failure callback runs inside the call, before another frame has passed.
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(app.log().contains("Rewarded ad is not ready yet"));

    // Loading works before initialisation and begins with the first id; showing does not, even
    // after two seconds in which the load can finish.
    service.LoadInterstitial();
    EXPECT_EQ(service.interstitialCounter, 0);
    EXPECT_EQ(ads.calls(), (std::vector<engine::sdk::AdCallRecord>{
                               {AdFormat::interstitial, "A", AdCall::create},
                               {AdFormat::interstitial, "A", AdCall::load}}));
    seconds(2.0f);
    service.ShowInterstitial();
    EXPECT_TRUE(units(AdFormat::interstitial, AdCall::show).empty());
    EXPECT_TRUE(adActions().empty());
    EXPECT_FALSE(service.initialized);
}

TEST_F(AdServiceTest, OfflineCallsLeaveOneRealTimeRetryThatInitialisesOnceOnline) {
    AdService& service = makeService();
    setOnline(false);
    // Game time stands still, so a retry that waited on scaled time would never come.
    app.time().timeScale = 0.0f;
    service.InitializeAds();
    service.InitializeAds();
    EXPECT_TRUE(service.initializedCalled);
    // The second call relies on the pending retry instead of starting another sequence.
    EXPECT_EQ(scene().scheduler().sequenceCount(service), 1u);

    seconds(12.0f);
    EXPECT_EQ(ads.initializeCount(), 0);
    EXPECT_EQ(scene().scheduler().sequenceCount(service), 1u) << "retries go on while offline";

    setOnline(true);
    seconds(3.5f);
    EXPECT_EQ(ads.initializeCount(), 1);
    // This flag is back to false once the SDK has been called; initialized is checked a second
    // later, to give the SDK time to finish.
    EXPECT_FALSE(service.initializedCalled);
    seconds(1.0f);
    EXPECT_TRUE(service.initialized);
    EXPECT_EQ(service.interstitialCounter, 0);
    EXPECT_TRUE(ads.pausesAppOnFullScreenAd());
    seconds(10.0f);
    EXPECT_EQ(ads.initializeCount(), 1);
}

// One stored value and what must follow from it. An empty stored leaves the key unset, which
// differs from a refusal: no partner call is made, yet requests still carry npa.
struct ConsentCase {
    const char* name;
    std::optional<int> stored;
    Units partnerCalls;
    bool nonPersonalised;
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const ConsentCase& consent, std::ostream* out) {
    *out << consent.name;
}

class AdServiceConsentTest : public AdServiceTest,
                             public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdServiceConsentTest, StoredConsentDecidesPartnerFlagsAndRequests) {
    const ConsentCase& c = GetParam();
    if (c.stored) {
        store.setInt("ConsentSet", *c.stored);
    }
    initialisedService();
    EXPECT_EQ(ads.consentCalls(), c.partnerCalls);
    const auto requests = ads.requests();
    ASSERT_EQ(requests.size(), 3u) << "interstitial, banner and rewarded ad";
    for (const engine::sdk::AdRequestRecord& request : requests) {
        EXPECT_EQ(request.request.keywords, Units{"game"});
        EXPECT_EQ(request.request.extras.count("npa") == 1, c.nonPersonalised) << request.unitId;
        if (c.nonPersonalised) {
            EXPECT_EQ(request.request.extras.at("npa"), "1");
        }
    }
}

// Of these cases just the value 1 counts as acceptance; 2 turns the partner flags off. The last
// argument makes the test name, so case names are limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdServiceConsentTest,
    ::testing::Values(
        ConsentCase{"accepted",
                    1,
                    {"restrictDataCollection=false", "hasUserConsent=true", "consentMetadata=true",
                     "consentRequired=true", "consentString=1"},
                    false},
        ConsentCase{"otherValue",
                    2,
                    {"restrictDataCollection=true", "hasUserConsent=false", "consentMetadata=false",
                     "consentRequired=true", "consentString=0"},
                    true},
        ConsentCase{"absent", std::nullopt, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdServiceTest, EachShowPointMovesToTheNextIdAndWraps) {
    AdService& service = initialisedService();
    for (int i = 0; i < 4; ++i) {
        showPoint(service);
    }
    // Initialisation loads A, then a show point shows the loaded id and loads the next, so loads
    // run one ahead of shows and the fourth show is back at A.
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::show), (Units{"A", "B", "C", "A"}));
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::load), (Units{"A", "B", "C", "A", "B"}))
        << "a shown ad closing after its replacement started loading leaves the rotation alone";
    seconds(10.0f);
    EXPECT_EQ(adActions(), (std::vector<int>{2, 0, 2, 0, 2, 0, 2, 0}));
}

TEST_F(AdServiceTest, AFailingIdIsSkippedAtOnce) {
    ads.setBehaviour("B", {.fills = false, .loadError = "No fill"});
    AdService& service = initialisedService();
    for (int i = 0; i < 4; ++i) {
        showPoint(service);
    }
    // Loading B fails after A is shown and moves on to C; the load after C wraps to A, so B is
    // never shown.
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::show), (Units{"A", "C", "A", "C"}));
    EXPECT_TRUE(
        app.log().contains("HandleInterstitialFailedToLoad event received with message: "
                           "No fill"));
}

TEST_F(AdServiceTest, FailedLoadsBackOffInsteadOfLoopingAndResetOnSuccess) {
    AdService& service = makeService({"A", "B"});
    ads.setDefaultBehaviour({.fills = false, .loadError = "Network error"});
    service.InitializeAds();
    seconds(60.0f);
    // A and B at once, then waits of 2, 4, 8, 16 s after each failure: loads at 0.5, 1.5, 4.5,
    // 9.5, 18.5 and 35.5 s; rewarded: 0.5, 3.5, 8.5, 17.5, 34.5 s.
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::load).size(), 6u);
    // A gap is one second for the load to fail plus the wait: 3.5 + 1 + 4 = 8.5. With 32 s as the
    // next wait, the following loads would come at 68.5 and 67.5 s, after the minute.
    EXPECT_EQ(units(AdFormat::rewarded, AdCall::load).size(), 5u);

    ads.setDefaultBehaviour({});
    seconds(40.0f);
    ASSERT_TRUE(app.log().contains("HandleInterstitialLoaded event received"));
    const size_t before = units(AdFormat::interstitial, AdCall::load).size();
    ads.setBehaviour("A", {.fills = false});
    ads.setBehaviour("B", {.fills = false});
    service.LoadInterstitial();
    // The load and its retry come about one second apart; a third would follow a 2 s wait, at
    // about 4 s, so 2.5 s holds exactly two.
    seconds(2.5f);
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::load).size(), before + 2)
        << "after a success the first failure retries the next id at once again";
}

// Offline the waits grow to a minute; when the device is back online the loads are made at once
// instead of after the rest of the wait.
TEST_F(AdServiceTest, GoingOnlineAgainLoadsAtOnceAndStartsTheWaitsAfresh) {
    AdService& service = makeService({"A", "B"});
    ads.setDefaultBehaviour({.fills = false, .loadError = "Network error"});
    // Initialisation is started while still online; offline it would only queue retries and no
    // loads would be made.
    service.InitializeAds();
    setOnline(false);
    seconds(150.0f);
    ASSERT_TRUE(service.initialized);
    const size_t interstitials = units(AdFormat::interstitial, AdCall::load).size();
    const size_t rewarded = units(AdFormat::rewarded, AdCall::load).size();
    ads.setDefaultBehaviour({});
    setOnline(true);
    // After 150 s of failures the waits are long, so loads within 0.2 s point to the return of the
    // connection and not to a wait running out.
    seconds(0.2f);
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::load).size(), interstitials + 1);
    EXPECT_EQ(units(AdFormat::rewarded, AdCall::load).size(), rewarded + 1);
    seconds(1.5f);
    EXPECT_TRUE(app.log().contains("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(app.log().contains("RewardedAdLoaded event received"));
}

TEST_F(AdServiceTest, RewardedCallbacksFollowHowTheVideoEnds) {
    struct Case {
        const char* name;
        engine::sdk::AdUnitBehaviour behaviour;
        int successes;
        int failures;
    };
    const Case cases[] = {
        {"watched", {}, 1, 0},
        {"closed early", {.watchedToReward = false}, 0, 0},
        {"show fails", {.showSucceeds = false}, 0, 1},
    };
    AdService& service = initialisedService();
    for (const Case& c : cases) {
        // Set before the two seconds that let a rewarded ad load, and put back afterwards for the
        // next round.
        ads.setBehaviour(service.RewardedVideoId, c.behaviour);
        seconds(2.0f);
        ASSERT_FALSE(app.log().contains("Rewarded ad is not ready yet")) << c.name;
        int successes = 0;
        int failures = 0;
        service.ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
        seconds(6.0f);
        EXPECT_EQ(successes, c.successes) << c.name;
        EXPECT_EQ(failures, c.failures) << c.name;
        // The callbacks capture this round's counters by reference, so they are dropped before the
        // counters go out of scope.
        service.successAction = nullptr;
        service.failAction = nullptr;
        ads.setBehaviour(service.RewardedVideoId, {});
    }
}

TEST_F(AdServiceTest, ASecondShowReplacesBothCallbacks) {
    AdService& service = initialisedService();
    int first = 0;
    int second = 0;
    int secondFails = 0;
    service.ShowRewardedAd([&] { ++first; }, [&] { ++first; });
    // Long enough for a replacement to load, short enough that the first video has not yet paid
    // its reward.
    seconds(1.5f);
    service.ShowRewardedAd([&] { ++second; }, [&] { ++secondFails; });
    seconds(10.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2) << "both shown ads reward the latest caller";
    EXPECT_EQ(secondFails, 0);
    EXPECT_EQ(units(AdFormat::rewarded, AdCall::show).size(), 2u);
}

TEST_F(AdServiceTest, ASecondServiceObjectDestroysItself) {
    AdService& first = makeService();
    makeService({"X"}, "LaterCopy");
    frames(1);
    EXPECT_EQ(AdService::instance(), &first);
    // The search covers inactive objects too, so the copy must be destroyed and not just switched
    // off. The single log line below shows that it did not report its package name either.
    EXPECT_EQ(scene().findIncludingInactive("LaterCopy"), nullptr);
    EXPECT_TRUE(first.gameObject().keptOnLoad());
    EXPECT_EQ(app.log().count("Package Name IS :com.maker.carcombat"), 1u);
}

TEST_F(AdServiceTest, AnEmptyPackageNameIsReportedAtStart) {
    AdService& service = makeService();
    service.PackageName.clear();
    frames(1);
    ASSERT_FALSE(app.log().lines().empty());
    EXPECT_EQ(app.log().lines().back().text, "Enter a valid package name in inspector view!");
    EXPECT_EQ(app.log().lines().back().level, engine::LogLevel::Error);
}

TEST_F(AdServiceTest, BannerAndInterstitialCallsActOnceInitialised) {
    AdService& service = initialisedService();
    service.showBanner();
    service.HideBanner();
    EXPECT_EQ(units(AdFormat::banner, AdCall::show), Units{service.BannerID});
    EXPECT_EQ(units(AdFormat::banner, AdCall::hide), Units{service.BannerID});
    EXPECT_TRUE(app.log().contains("HandleAdLoaded event received"));

    service.ShowInterstitial();
    service.ShowInterstitial();
    // No time passes between the calls, so no replacement is loaded and the first ad's own events
    // are not in yet; the single action belongs to the second call.
    EXPECT_EQ(units(AdFormat::interstitial, AdCall::show).size(), 1u);
    EXPECT_EQ(adActions(), std::vector<int>{3}) << "the second show finds nothing loaded";
}

TEST_F(AdServiceTest, RateUsLinkKeepsThePackageNameInsideItsId) {
    struct Case {
        std::string packageName;
        std::string link;
    };
    // Reserved characters are percent-encoded, or & would start a second id parameter and # would
    // cut the query short: a&id becomes a%26id. An empty name still opens a link, with an empty
    // id.
    const Case cases[] = {
        {"com.maker.carcombat", "market://details?id=com.maker.carcombat"},
        {"a&id=evil#x/../ y", "market://details?id=a%26id%3Devil%23x%2F..%2F%20y"},
        {"", "market://details?id="},
    };
    AdService& service = makeService();
    for (const Case& c : cases) {
        service.PackageName = c.packageName;
        service.RateUs();
    }
    ASSERT_NE(platform.recordedLinks(), nullptr);
    Units expected;
    for (const Case& c : cases) {
        expected.push_back(c.link);
    }
    EXPECT_EQ(platform.recordedLinks()->opened(), expected);
}

// A link the setting cannot make is the setting's fault; one the platform cannot open (no
// browser here) is the platform's, and the log says which.
TEST_F(AdServiceTest, RateUsSaysWhetherTheLinkOrThePlatformFailed) {
    struct RefusingOpener final : engine::net::LinkOpener {
        bool launch(const std::string& /*link*/) override { return false; }
    };
    AdService& service = makeService();
    platform.useLinkOpener(std::make_unique<RefusingOpener>());

    service.RateUs();
    ASSERT_FALSE(app.log().lines().empty());
    EXPECT_EQ(app.log().lines().back().level, engine::LogLevel::Warning);
    EXPECT_NE(app.log().lines().back().text.find("the platform could not open"), std::string::npos);

    // The refusing opener is still in place, yet the log now blames the setting, so a link that
    // cannot be made is reported ahead of the platform's refusal.
    service.storeLinkPrefix = "javascript:";
    service.RateUs();
    EXPECT_EQ(app.log().lines().back().level, engine::LogLevel::Error);
    EXPECT_NE(app.log().lines().back().text.find("storeLinkPrefix"), std::string::npos);
}

}  // namespace
