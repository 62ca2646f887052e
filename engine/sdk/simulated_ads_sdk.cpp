/*
 * Plays the part of an ad network by scheduling events on a timeline that moves through advance. A
 * call on an ad handle is recorded first, then turned into events by the behaviour set for its
 * unit id; those events run the listener's handlers when they are delivered. Handle and events
 * share one SimulatedAdState, so an event can outlive its handle. The mutex guards the behaviour
 * tables and the records, while ad states, the banner list and the on-screen count rely on the
 * main thread.
 */
#include "engine/sdk/simulated_ads_sdk.h"

#include <algorithm>

namespace engine::sdk {

// State of one ad object. It lives as long as a handle or a scheduled event refers to it; it is
// touched only on the main thread (by the game's calls and by delivered events).
struct SimulatedAdState {
    AdFormat format;
    std::string unitId;
    AdListener listener;
    // Set by a successful load result; cleared by a full-screen show, a failed reload or destroy.
    bool loaded = false;
    bool destroyed = false;
    // Set by a banner's show whether or not it has loaded, so a banner shown early comes on screen
    // once its load succeeds.
    bool visible = false;
    // A full-screen ad between a successful show and its closed event.
    bool onScreen = false;
};

namespace {

using State = std::shared_ptr<SimulatedAdState>;

// Runs one handler of the listener as it stands at delivery time. The handler is copied first
// because it may replace or clear the listener while it runs.
template <class Handler, class... Args>
void deliver(const State& state, Handler AdListener::*handler, const Args&... args) {
    // Tested at delivery, so events scheduled before destroy are covered. An ad still on screen is
    // exempt because its reward and close are yet to come.
    if (state->destroyed && !state->onScreen) {
        return;
    }
    Handler copy = state->listener.*handler;
    if (copy) {
        copy(args...);
    }
}

// The outcome is fixed when load is called, not when it is delivered. With a loadDelay of 1.0, a
// load begun offline still fails with "Network error" at 1.0 even if the network returns at 0.5.
void scheduleLoadResult(SimulatedAdsSdk& sdk, const State& state, const AdUnitBehaviour& b) {
    const bool fills = b.fills && sdk.online();
    const std::string error = sdk.online() ? b.loadError : "Network error";
    sdk.timeline().schedule(b.loadDelay, [state, fills, error] {
        // The check in deliver is not enough here: it lets events through for an ad destroyed
        // while on screen, and a load result must not be one of them.
        if (state->destroyed) {
            return;
        }
        state->loaded = fills;
        if (fills) {
            deliver(state, &AdListener::loaded);
        } else {
            deliver(state, &AdListener::failedToLoad, error);
        }
    });
}

void scheduleFullScreenShow(SimulatedAdsSdk& sdk, const State& state, const AdUnitBehaviour& b) {
    SimulatedTimeline& timeline = sdk.timeline();
    // Read before the flag is cleared, because the outcome and the error text depend on it: an ad
    // that was not loaded reports "Ad is not ready" even when showSucceeds is false. Either way
    // the fill is used up.
    const bool ready = state->loaded;
    state->loaded = false;
    if (!ready || !b.showSucceeds) {
        const std::string error = ready ? b.showError : "Ad is not ready";
        timeline.schedule(0.0,
                          [state, error] { deliver(state, &AdListener::failedToShow, error); });
        return;
    }
    // The flag and the count change during the show call itself, before opened is delivered. A
    // destroy straight after show therefore keeps the listener, and holdsApp can already be true.
    state->onScreen = true;
    std::shared_ptr<int> onScreen = sdk.fullScreenAdsOnScreen();
    ++*onScreen;
    timeline.schedule(0.0, [state] { deliver(state, &AdListener::opened); });
    if (b.tapped) {
        timeline.schedule(0.0, [state] { deliver(state, &AdListener::leftApplication); });
    }
    // The reward is scheduled ahead of closed with the same delay, so with the default behaviour
    // both fall due 5.0 seconds after the show. Without watchedToReward the ad closes after that
    // same time and earns nothing.
    if (state->format == AdFormat::rewarded && b.watchedToReward) {
        const Reward reward = b.reward;
        timeline.schedule(b.onScreenSeconds,
                          [state, reward] { deliver(state, &AdListener::earnedReward, reward); });
    }
    timeline.schedule(b.onScreenSeconds, [state, onScreen] {
        // Delivered while onScreen is still true, or deliver would drop it for a destroyed ad. If
        // the handler itself calls destroy, the listener survives that call and is cleared by the
        // check below.
        deliver(state, &AdListener::closed);
        state->onScreen = false;
        --*onScreen;
        // destroy left the handlers in place for the ad's last events; these are over, so the
        // handlers and whatever they captured are released.
        if (state->destroyed) {
            state->listener = AdListener{};
        }
    });
}

// A tapped banner leaves onScreen and the full-screen count alone, so it does not hold the app,
// and destroying the banner drops the events still pending.
void scheduleBannerTap(SimulatedAdsSdk& sdk, const State& state, const AdUnitBehaviour& b) {
    SimulatedTimeline& timeline = sdk.timeline();
    timeline.schedule(0.0, [state] { deliver(state, &AdListener::opened); });
    timeline.schedule(0.0, [state] { deliver(state, &AdListener::leftApplication); });
    timeline.schedule(b.onScreenSeconds, [state] { deliver(state, &AdListener::closed); });
}

// One handle type per ad format; all share the simulated state and the SDK's behaviour tables.
template <class Interface>
class SimulatedAd : public Interface {
public:
    // The handle shares the state but only refers to the SDK, which must still exist when load,
    // show, hide or destroy is called.
    SimulatedAd(SimulatedAdsSdk& sdk, State state) : sdk_(sdk), state_(std::move(state)) {}

    const std::string& unitId() const override { return state_->unitId; }
    void setListener(AdListener listener) override { state_->listener = std::move(listener); }
    void clearListener() override { state_->listener = AdListener{}; }
    bool isLoaded() const override { return state_->loaded && !state_->destroyed; }

    void load(const AdRequest& request) override {
        sdk_.record(*state_, AdCall::load);
        sdk_.recordRequest(*state_, request);
        // A load after destroy is still recorded, along with its request, but gets no result. The
        // behaviour is looked up at each load, so a change made between two loads applies to the
        // second.
        if (!state_->destroyed) {
            scheduleLoadResult(sdk_, state_, sdk_.behaviourFor(state_->unitId));
        }
    }

    void show() override {
        sdk_.record(*state_, AdCall::show);
        if (!state_->destroyed) {
            showNow();
        }
    }

    void destroy() override {
        sdk_.record(*state_, AdCall::destroy);
        state_->destroyed = true;
        state_->loaded = false;
        state_->visible = false;
        // An ad on screen keeps its listener for the events still due; the close event clears it.
        if (!state_->onScreen) {
            state_->listener = AdListener{};
        }
    }

protected:
    void showNow() { scheduleFullScreenShow(sdk_, state_, sdk_.behaviourFor(state_->unitId)); }

    SimulatedAdsSdk& sdk_;
    State state_;
};

class SimulatedBanner final : public SimulatedAd<BannerView> {
public:
    using SimulatedAd::SimulatedAd;

    void show() override {
        sdk_.record(*state_, AdCall::show);
        if (state_->destroyed) {
            return;
        }
        state_->visible = true;
        const AdUnitBehaviour b = sdk_.behaviourFor(state_->unitId);
        // The tap is decided at the moment of the show, so a banner shown before its load has
        // finished gets no tap from that show.
        if (b.tapped && state_->loaded) {
            scheduleBannerTap(sdk_, state_, b);
        }
    }

    void hide() override {
        sdk_.record(*state_, AdCall::hide);
        state_->visible = false;
    }
};

std::string text(bool value) {
    return value ? "true" : "false";
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(MainQueue& queue, const net::Reachability* reachability)
    : timeline_(queue), reachability_(reachability) {}

void SimulatedAdsSdk::setBehaviour(const std::string& unitId, AdUnitBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviours_[unitId] = std::move(behaviour);
}

void SimulatedAdsSdk::setDefaultBehaviour(AdUnitBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    defaultBehaviour_ = std::move(behaviour);
}

void SimulatedAdsSdk::setInitialization(InitializationBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    initialization_ = std::move(behaviour);
}

// Returns a copy, so the caller can use it after the lock is released while another thread
// replaces the entry.
AdUnitBehaviour SimulatedAdsSdk::behaviourFor(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = behaviours_.find(unitId);
    return found == behaviours_.end() ? defaultBehaviour_ : found->second;
}

bool SimulatedAdsSdk::online() const {
    // With no reachability object the network counts as online.
    return reachability_ == nullptr || reachability_->isInternetReachable();
}

std::vector<AdRequestRecord> SimulatedAdsSdk::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<AdCallRecord> SimulatedAdsSdk::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> SimulatedAdsSdk::consentCalls() const {
    std::lock_guard lock(mutex_);
    return consentCalls_;
}

bool SimulatedAdsSdk::holdsApp() const {
    // No lock is taken here because pausesAppOnFullScreenAd locks mutex_ itself, and a std::mutex
    // must not be locked twice by one thread.
    return *onScreen_ > 0 && pausesAppOnFullScreenAd();
}

bool SimulatedAdsSdk::pausesAppOnFullScreenAd() const {
    std::lock_guard lock(mutex_);
    return pauseOnFullScreen_;
}

int SimulatedAdsSdk::initializeCount() const {
    std::lock_guard lock(mutex_);
    return initializeCount_;
}

void SimulatedAdsSdk::record(const SimulatedAdState& ad, AdCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back({ad.format, ad.unitId, call});
}

void SimulatedAdsSdk::recordRequest(const SimulatedAdState& ad, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back({ad.format, ad.unitId, request});
}

// Consent is kept as text and does not influence the ads: setPartnerRestrictDataCollection(true)
// adds "restrictDataCollection=true".
void SimulatedAdsSdk::recordConsent(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    consentCalls_.push_back(name + "=" + value);
}

void SimulatedAdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Copied under the lock and used after it, so scheduling runs without mutex_ held. Each call
    // counts and schedules its own completion, and a later setInitialization does not alter one
    // already scheduled.
    InitializationBehaviour behaviour;
    {
        std::lock_guard lock(mutex_);
        ++initializeCount_;
        behaviour = initialization_;
    }
    InitializationStatus status{behaviour.succeeds, behaviour.succeeds ? "" : behaviour.error};
    timeline_.schedule(behaviour.delay, [onComplete = std::move(onComplete), status] {
        if (onComplete) {
            onComplete(status);
        }
    });
}

void SimulatedAdsSdk::setPartnerRestrictDataCollection(bool restrict) {
    recordConsent("restrictDataCollection", text(restrict));
}

void SimulatedAdsSdk::setPartnerHasUserConsent(bool consent) {
    recordConsent("hasUserConsent", text(consent));
}

void SimulatedAdsSdk::setPartnerConsentMetadata(bool consent) {
    recordConsent("consentMetadata", text(consent));
}

void SimulatedAdsSdk::setPartnerConsentRequired(bool required) {
    recordConsent("consentRequired", text(required));
}

void SimulatedAdsSdk::setPartnerConsentString(const std::string& consent) {
    recordConsent("consentString", consent);
}

void SimulatedAdsSdk::setPauseAppOnFullScreenAd(bool pause) {
    std::lock_guard lock(mutex_);
    pauseOnFullScreen_ = pause;
}

std::shared_ptr<SimulatedAdState> SimulatedAdsSdk::newState(AdFormat format,
                                                            const std::string& unitId) {
    auto state = std::make_shared<SimulatedAdState>();
    state->format = format;
    state->unitId = unitId;
    record(*state, AdCall::create);
    return state;
}

std::shared_ptr<BannerView> SimulatedAdsSdk::createBanner(const std::string& unitId, BannerSize,
                                                          BannerPosition) {
    State state = newState(AdFormat::banner, unitId);
    // The list holds weak pointers and so keeps no banner alive; entries whose handle and events
    // are gone are dropped here, which stops it growing with every banner created.
    std::erase_if(banners_,
                  [](const std::weak_ptr<SimulatedAdState>& held) { return held.expired(); });
    banners_.push_back(state);
    return std::make_shared<SimulatedBanner>(*this, std::move(state));
}

bool SimulatedAdsSdk::bannerOnScreen() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const auto& held) {
        const State state = held.lock();
        return state != nullptr && state->visible && state->loaded && !state->destroyed;
    });
}

// Interstitial and rewarded ads share one handle template; the format stored in the state is what
// lets scheduleFullScreenShow grant a reward to rewarded ads alone.
std::shared_ptr<InterstitialAd> SimulatedAdsSdk::createInterstitial(const std::string& unitId) {
    return std::make_shared<SimulatedAd<InterstitialAd>>(*this,
                                                         newState(AdFormat::interstitial, unitId));
}

std::shared_ptr<RewardedAd> SimulatedAdsSdk::createRewarded(const std::string& unitId) {
    return std::make_shared<SimulatedAd<RewardedAd>>(*this, newState(AdFormat::rewarded, unitId));
}

}  // namespace engine::sdk
