/*
 * Takes the ads from initialisation through loading, showing and replacement. InitializeAds leads
 * to onInitialized, which starts the first loads; from then on SDK events drive the class, and
 * their handlers log, report or start the next load. Handlers reach the service through an
 * engine::Ref, and those that could disturb a newer ad also carry the generation their own ad was
 * created with. Failed interstitial and rewarded loads go to a retry method that waits in a
 * coroutine, and update cuts that wait short when the network returns.
 */
#include "game/services/AdService.h"

#include "engine/net/url.h"
#include "engine/sdk/platform.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

using engine::sdk::AdAction;
using engine::sdk::AdListener;

constexpr const char* consentKey = "ConsentSet";
// Counted in real time by waitReal, so the game clock has no part in it.
constexpr float offlineRetrySeconds = 5.0f;

// The App's record of which service object is the instance.
struct AdServiceInstance {
    engine::Ref<AdService> service;
};

// A handler that reaches the service only while it still exists: ad objects the service has
// dropped may deliver events after the service is gone.
std::function<void()> relay(engine::Ref<AdService> self, void (AdService::*handler)()) {
    return [self, handler] {
        if (AdService* service = self.get()) {
            (service->*handler)();
        }
    };
}

}  // namespace

// LoadInterstitial is overloaded, so the cast is needed to pick the form without arguments; the
// form that takes an index is not registered, and neither is ShowRewardedAd.
void AdService::describe(engine::TypeBuilder<AdService>& type) {
    type.name("AdService")
        .field("BannerID", &AdService::BannerID)
        .field("RewardedVideoId", &AdService::RewardedVideoId)
        .field("PackageName", &AdService::PackageName)
        .field("InterstitialIds", &AdService::InterstitialIds)
        .field("storeLinkPrefix", &AdService::storeLinkPrefix)
        .field("interstitialCounter", &AdService::interstitialCounter)
        .field("initialized", &AdService::initialized)
        .field("initializedCalled", &AdService::initializedCalled)
        .method("InitializeAds", &AdService::InitializeAds)
        .method("showBanner", &AdService::showBanner)
        .method("HideBanner", &AdService::HideBanner)
        .method("ShowInterstitial", &AdService::ShowInterstitial)
        .method("LoadInterstitial",
                static_cast<void (AdService::*)()>(&AdService::LoadInterstitial))
        .method("RateUs", &AdService::RateUs);
}

// Callers must allow for null: it is returned when there is no current App, when no service has
// recorded itself yet, and when the recorded object has gone.
AdService* AdService::instance() {
    if (!engine::App::hasCurrent()) {
        return nullptr;
    }
    auto* slot = engine::App::current().findService<AdServiceInstance>();
    return slot != nullptr ? slot->service.get() : nullptr;
}

engine::sdk::AdsSdk& AdService::sdk() {
    return app().require<engine::sdk::Platform>().ads();
}

// --- Creation and start ---------------------------------------------------------------------

void AdService::awake() {
    AdServiceInstance& slot = app().service<AdServiceInstance>();
    // A later service leaves the slot as it is and returns before keepOnLoad, so the first one
    // stays the instance.
    if (slot.service) {
        scene().destroy(gameObject());
        return;
    }
    gameObject().keepOnLoad();
    slot.service = engine::Ref<AdService>(this);
}

void AdService::start() {
    AdService* first = instance();
    // Only the recorded instance goes on to check the setting. An empty package name is logged but
    // does not stop the ads; the name is used for the store link alone.
    if (first != this || first->initialized) {
        return;
    }
    if (PackageName.empty()) {
        log().error("Enter a valid package name in inspector view!");
    } else {
        log().debug("Package Name IS :" + PackageName);
    }
}

void AdService::update() {
    const bool online = app().require<engine::sdk::Platform>().reachability().isInternetReachable();
    // Acts on the change from offline to online, not on being online. wasOnline_ begins as true,
    // so a start with a working network does not count as a return.
    if (online && !wasOnline_) {
        backOnline();
    }
    wasOnline_ = online;
}

// The failures counted while offline say nothing about the network that has just come back.
void AdService::backOnline() {
    interstitialBackoff_.reset();
    rewardedBackoff_.reset();
    // Before initialisation there are no ads to reload, and InitializeWithTimeDelay makes its own
    // next attempt.
    if (!initialized) {
        return;
    }
    log().debug("AdService: online again, loading now");
    // A new load makes the waiting reload stale (its generation is passed).
    if (interstitialWaiting_) {
        // The flag is cleared here because the coroutine still waiting will find its generation
        // passed and end without touching it.
        interstitialWaiting_ = false;
        LoadInterstitial();
    }
    if (rewardedWaiting_) {
        rewardedWaiting_ = false;
        CreateAndLoadRewardedAd();
    }
}

void AdService::onDisable() {
    // Deactivation ends the retry sequence; without this no later call could schedule another.
    initializedCalled = false;
}

// Any of the three ads may be null, for example when the service is destroyed before
// initialisation completed. The casts give the pointers one common base type, so that a single
// loop can serve them.
void AdService::onDestroy() {
    for (engine::sdk::Ad* ad : {static_cast<engine::sdk::Ad*>(banner_.get()),
                                static_cast<engine::sdk::Ad*>(interstitial_.get()),
                                static_cast<engine::sdk::Ad*>(rewarded_.get())}) {
        if (ad != nullptr) {
            ad->destroy();
        }
    }
}

// --- Initialisation -------------------------------------------------------------------------

void AdService::InitializeAds() {
    if (initialized) {
        return;
    }
    if (!app().require<engine::sdk::Platform>().reachability().isInternetReachable()) {
        // Offline, the call is put off and not dropped: the coroutine calls InitializeAds again
        // after the wait, and this repeats until the network is there.
        startCoroutine(InitializeWithTimeDelay());
        return;
    }
    // The stored consent goes to the SDK before initialize is called, so the settings are already
    // in place when it starts.
    handConsentToPartners();
    engine::Ref<AdService> self(this);
    sdk().initialize([self](const engine::sdk::InitializationStatus& status) {
        if (AdService* service = self.get()) {
            service->onInitialized(status);
        }
    });
    sdk().setPauseAppOnFullScreenAd(true);
}

// A player who has not consented gets data collection restricted and consent rules applied;
// only the consent itself varies with the answer.
void AdService::handConsentToPartners() {
    engine::SettingsStore& store = gameConstants::store();
    // With no stored answer, none of the partner settings is touched. A stored 1 gives restriction
    // off, consent on and the string "1"; any other stored value gives restriction on, consent off
    // and "0". Consent is marked as required in both cases.
    if (!store.hasKey(consentKey)) {
        return;
    }
    const bool consent = store.getInt(consentKey) == 1;
    engine::sdk::AdsSdk& ads = sdk();
    ads.setPartnerRestrictDataCollection(!consent);
    ads.setPartnerHasUserConsent(consent);
    ads.setPartnerConsentMetadata(consent);
    ads.setPartnerConsentRequired(true);
    ads.setPartnerConsentString(consent ? "1" : "0");
}

void AdService::onInitialized(const engine::sdk::InitializationStatus& status) {
    // A second InitializeAds before the first completes may report twice; the ads exist once.
    if (initialized) {
        return;
    }
    // A failed initialisation leaves initialized false, so InitializeAds can be called again.
    if (!status.complete) {
        log().debug("Ads initialization failed: " + status.message);
        return;
    }
    LoadInterstitial(0);
    loadBanner();
    CreateAndLoadRewardedAd();
    // Index 0 has just been loaded, so the counter is set to match and the next call to
    // LoadInterstitial moves on to index 1.
    interstitialCounter = 0;
    initialized = true;
}

engine::Task AdService::InitializeWithTimeDelay() {
    // At most one delayed attempt waits at a time; further calls made while offline end here.
    if (initializedCalled) {
        co_return;
    }
    initializedCalled = true;
    co_await engine::waitReal(offlineRetrySeconds);
    // Must be cleared before InitializeAds: if the device is still offline, that call starts this
    // coroutine again, and a flag left set would end the new run at once and break the chain of
    // retries.
    initializedCalled = false;
    InitializeAds();
}

engine::sdk::AdRequest AdService::CreateAdRequest() {
    engine::sdk::AdRequest request;
    request.keywords.push_back("game");
    // The answer is read for every request, so a change of consent takes effect with the next ad
    // loaded. The "npa" extra asks for non-personalised ads, and it is left out only when the
    // stored value is 1.
    if (gameConstants::store().getInt(consentKey) != 1) {
        request.extras["npa"] = "1";
    }
    return request;
}

// The ad type is fixed as interstitial, so this is for the interstitial handlers and
// ShowInterstitial; the rewarded handlers only log.
void AdService::sendAdEvent(AdAction action) {
    app().require<engine::sdk::Platform>().analytics().adEvent(
        action, engine::sdk::AdType::interstitial, "admob", "");
}

// --- Banner ---------------------------------------------------------------------------------

void AdService::loadBanner() {
    // The old banner is destroyed explicitly, since dropping the pointer would only give up this
    // class's share in it.
    if (banner_) {
        banner_->destroy();
    }
    banner_ = sdk().createBanner(BannerID, engine::sdk::BannerSize::smart,
                                 engine::sdk::BannerPosition::top);
    // The listener is attached before load, so the outcome of the load has somewhere to go.
    banner_->setListener(bannerListener());
    banner_->load(CreateAdRequest());
}

AdListener AdService::bannerListener() {
    engine::Ref<AdService> self(this);
    // Builds handlers that only write a log line. The text is captured by value because the
    // handler outlives this function. No generation is needed, as banner events change nothing in
    // the service.
    auto line = [self](std::string text) {
        return [self, text] {
            if (AdService* service = self.get()) {
                service->log().debug(text);
            }
        };
    };
    auto lineWithMessage = [self](std::string text) {
        return [self, text](const std::string& message) {
            if (AdService* service = self.get()) {
                service->log().debug(text + message);
            }
        };
    };
    AdListener listener;
    listener.loaded = line("HandleAdLoaded event received");
    listener.failedToLoad =
        lineWithMessage("HandleFailedToReceiveAd event received with message: ");
    listener.opened = line("HandleAdOpened event received");
    listener.closed = line("HandleAdClosed event received");
    listener.leftApplication = line("HandleAdLeftApplication event received");
    return listener;
}

void AdService::showBanner() {
    if (initialized && banner_) {
        banner_->show();
    }
}

void AdService::HideBanner() {
    if (initialized && banner_) {
        banner_->hide();
    }
}

// --- Interstitials --------------------------------------------------------------------------

void AdService::LoadInterstitial() {
    // Without this check an empty list would set the counter to 0 and pass it on, and the indexed
    // form would call back here without end.
    if (InterstitialIds.empty()) {
        log().error("AdService: InterstitialIds is empty; no interstitial can be loaded");
        return;
    }
    interstitialCounter += 1;
    // With three ids the counter runs 0, 1, 2 and then returns to 0.
    if (interstitialCounter >= static_cast<int>(InterstitialIds.size())) {
        interstitialCounter = 0;
    }
    LoadInterstitial(interstitialCounter);
}

void AdService::LoadInterstitial(int id) {
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        // An index outside the list falls back to the next id in the rotation, which is in range
        // whenever the list has entries.
        LoadInterstitial();
        return;
    }
    if (interstitial_) {
        interstitial_->destroy();
    }
    // Raised before the listener is built, so the new ad's events carry the new number. If the ad
    // before was number 4, this one is 5, and a late event or retry that carries 4 no longer
    // matches.
    ++interstitialGeneration_;
    interstitial_ = sdk().createInterstitial(InterstitialIds[static_cast<size_t>(id)]);
    interstitial_->setListener(interstitialListener(interstitialGeneration_));
    interstitial_->load(CreateAdRequest());
}

void AdService::ShowInterstitial() {
    if (!initialized) {
        return;
    }
    if (interstitial_ && interstitial_->isLoaded()) {
        interstitial_->show();
    } else {
        // Nothing is loaded from here: a missing ad is either still loading or already in the
        // hands of the retry path.
        sendAdEvent(AdAction::failedShow);
    }
}

AdListener AdService::interstitialListener(std::uint64_t generation) {
    engine::Ref<AdService> self(this);
    AdListener listener;
    listener.loaded = relay(self, &AdService::HandleInterstitialLoaded);
    listener.failedToLoad = [self, generation](const std::string& message) {
        if (AdService* service = self.get()) {
            service->HandleInterstitialFailedToLoad(generation, message);
        }
    };
    listener.opened = relay(self, &AdService::HandleInterstitialOpened);
    listener.closed = [self, generation] {
        if (AdService* service = self.get()) {
            service->HandleInterstitialClosed(generation);
        }
    };
    listener.leftApplication = relay(self, &AdService::HandleInterstitialLeftApplication);
    return listener;
}

void AdService::HandleInterstitialLoaded() {
    // A successful load ends the run of failures, so the next failure is counted from the
    // beginning.
    interstitialBackoff_.reset();
    log().debug("HandleInterstitialLoaded event received");
}

void AdService::HandleInterstitialFailedToLoad(std::uint64_t generation,
                                               const std::string& message) {
    sendAdEvent(AdAction::failedShow);
    log().debug("HandleInterstitialFailedToLoad event received with message: " + message);
    // The event is reported and logged whichever ad it came from, but only the current ad may
    // start a retry; otherwise a late failure would replace a newer ad that is loading or ready.
    if (generation == interstitialGeneration_) {
        // This ad is finished with, so its listener is removed before a retry is arranged and no
        // further event of it can start a second one.
        interstitial_->clearListener();
        retryInterstitial();
    }
}

void AdService::HandleInterstitialOpened() {
    sendAdEvent(AdAction::show);
    log().debug("HandleInterstitialOpened event received");
}

// An interstitial that closes after a caller has already loaded the next one leaves that one
// alone: only the ad still in use moves the rotation on.
void AdService::HandleInterstitialClosed(std::uint64_t generation) {
    sendAdEvent(AdAction::undefined);
    log().debug("HandleInterstitialClosed event received");
    if (generation == interstitialGeneration_) {
        interstitial_->clearListener();
        LoadInterstitial();
    }
}

void AdService::HandleInterstitialLeftApplication() {
    sendAdEvent(AdAction::clicked);
    log().debug("HandleInterstitialLeftApplication event received");
}

// Each id of the rotation is tried once at once; when a whole round has failed, the next loads
// wait longer and longer.
void AdService::retryInterstitial() {
    // The failure that led here has used one id, so with three ids two more loads may follow
    // without a wait. With a single id this is 0.
    const int immediate = static_cast<int>(InterstitialIds.size()) - 1;
    const float wait = interstitialBackoff_.afterFailure(immediate);
    if (wait <= 0.0f) {
        LoadInterstitial();
        return;
    }
    // Tells backOnline that a load is pending, so a returning network can start it early.
    interstitialWaiting_ = true;
    startCoroutine(reloadInterstitialAfter(wait, interstitialGeneration_));
}

engine::Task AdService::reloadInterstitialAfter(float seconds, std::uint64_t generation) {
    co_await engine::waitReal(seconds);
    // Any load made during the wait has raised the generation, and this one then ends without
    // loading. The flag is left alone in that case because it may belong to a newer wait.
    if (generation == interstitialGeneration_) {
        interstitialWaiting_ = false;
        LoadInterstitial();
    }
}

// --- Rewarded ad ----------------------------------------------------------------------------

void AdService::CreateAndLoadRewardedAd() {
    ++rewardedGeneration_;
    // The previous ad is let go without destroy, unlike an interstitial, because ShowRewardedAd
    // comes here straight after show, when that ad may still be on the screen.
    rewarded_ = sdk().createRewarded(RewardedVideoId);
    rewarded_->setListener(rewardedListener(rewardedGeneration_));
    rewarded_->load(CreateAdRequest());
}

void AdService::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // Both callbacks are stored before show, so they are in place when its events arrive. Each
    // call replaces the earlier pair, and later reward or failure events use the pair passed last.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewarded_ && rewarded_->isLoaded()) {
        rewarded_->show();
        // From here rewarded_ is the next ad and no longer the one being shown, whose events now
        // carry a passed generation.
        CreateAndLoadRewardedAd();
        return;
    }
    if (failAction) {
        failAction();
    }
    log().debug("Rewarded ad is not ready yet");
}

void AdService::RemoveRewardedEvents() {
    if (rewarded_) {
        rewarded_->clearListener();
    }
}

AdListener AdService::rewardedListener(std::uint64_t generation) {
    engine::Ref<AdService> self(this);
    // Takes either of the two handlers that need a generation and a message, so both share one
    // check that the service still exists.
    auto withMessage = [self, generation](auto handler) {
        return [self, generation, handler](const std::string& message) {
            if (AdService* service = self.get()) {
                (service->*handler)(generation, message);
            }
        };
    };
    AdListener listener;
    listener.loaded = relay(self, &AdService::HandleRewardedAdLoaded);
    listener.failedToLoad = withMessage(&AdService::HandleRewardedAdFailedToLoad);
    listener.opened = relay(self, &AdService::HandleRewardedAdOpening);
    listener.failedToShow = withMessage(&AdService::HandleRewardedAdFailedToShow);
    listener.closed = [self, generation] {
        if (AdService* service = self.get()) {
            service->HandleRewardedAdClosed(generation);
        }
    };
    listener.earnedReward = [self](const engine::sdk::Reward&) {
        if (AdService* service = self.get()) {
            service->HandleUserEarnedReward();
        }
    };
    return listener;
}

void AdService::HandleRewardedAdLoaded() {
    rewardedBackoff_.reset();
    log().debug("RewardedAdLoaded event received");
}

void AdService::HandleRewardedAdFailedToLoad(std::uint64_t generation, const std::string& message) {
    // RemoveRewardedEvents works on whatever rewarded_ holds now, so it may only run when the
    // failed ad is still that one.
    if (generation == rewardedGeneration_) {
        RemoveRewardedEvents();
        retryRewarded();
    }
    log().debug("RewardedAdFailedToLoad event received with message: " + message);
}

void AdService::HandleRewardedAdOpening() {
    log().debug("RewardedAdOpening event received");
}

// The ad that was shown has normally been replaced already (ShowRewardedAd loads the next one at
// once); its events then leave the replacement alone.
void AdService::HandleRewardedAdFailedToShow(std::uint64_t generation, const std::string& message) {
    const bool current = generation == rewardedGeneration_;
    if (current) {
        RemoveRewardedEvents();
    }
    // The caller hears of the failure whichever ad reported it; only clearing the listener and
    // loading again depend on the generation.
    if (failAction) {
        failAction();
    }
    if (current) {
        CreateAndLoadRewardedAd();
    }
    log().debug("RewardedAdFailedToShow event received with message: " + message);
}

void AdService::HandleRewardedAdClosed(std::uint64_t generation) {
    // Take an ad of generation 4 shown through ShowRewardedAd: generation 5 is loading before the
    // player closes it, so the close event is only logged.
    if (generation == rewardedGeneration_) {
        RemoveRewardedEvents();
        CreateAndLoadRewardedAd();
    }
    log().debug("RewardedAdClosed event received");
}

// The generation is deliberately not looked at: the ad that earns the reward has usually been
// replaced by then, and a check would lose the player's reward.
void AdService::HandleUserEarnedReward() {
    if (successAction) {
        successAction();
    }
}

void AdService::retryRewarded() {
    rewardedWaiting_ = true;
    // With 0 immediate retries allowed, each failure goes through the coroutine; there is no list
    // of other ids to try first, as there is for interstitials.
    startCoroutine(reloadRewardedAfter(rewardedBackoff_.afterFailure(0), rewardedGeneration_));
}

engine::Task AdService::reloadRewardedAfter(float seconds, std::uint64_t generation) {
    co_await engine::waitReal(seconds);
    // Ends without effect when another rewarded ad was created during the wait, for example by
    // backOnline.
    if (generation == rewardedGeneration_) {
        rewardedWaiting_ = false;
        CreateAndLoadRewardedAd();
    }
}

// --- Rating ---------------------------------------------------------------------------------

std::string AdService::storeLink() const {
    // Encoded, the package name can only ever be the value of `id`.
    return storeLinkPrefix + "details?id=" + engine::net::percentEncode(PackageName);
}

void AdService::RateUs() {
    const std::string link = storeLink();
    if (!engine::net::isOpenableLink(link)) {
        log().error("AdService: storeLinkPrefix \"" + storeLinkPrefix +
                    "\" does not make an openable link: " + link);
        return;
    }
    // A sound link the platform could not open (no browser, say) is no fault of the setting.
    if (!app().require<engine::sdk::Platform>().links().open(link)) {
        log().warning("AdService: the platform could not open the store page " + link);
    }
}

}  // namespace game
