#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/net/reachability.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/simulated_timeline.h"

namespace engine::sdk {

// How the simulated network treats one ad unit id.
struct AdUnitBehaviour {
    double loadDelay = 1.0;
    bool fills = true;
    std::string loadError = "No fill";
    bool showSucceeds = true;
    std::string showError = "Internal error";
    // Time from opening to closing a full-screen ad (or a tapped banner's page).
    double onScreenSeconds = 5.0;
    // Rewarded: the player watches to the reward; false closes the ad early, without it.
    bool watchedToReward = true;
    Reward reward{"coins", 1.0};
    // The player taps the ad on screen and leaves the app for the advertiser's page.
    bool tapped = false;
};

struct InitializationBehaviour {
    bool succeeds = true;
    double delay = 0.5;
    std::string error = "Initialization failed";
};

enum class AdCall { create, load, show, hide, destroy };

struct AdCallRecord {
    AdFormat format;
    std::string unitId;
    AdCall call;
    bool operator==(const AdCallRecord&) const = default;
};

struct AdRequestRecord {
    AdFormat format;
    std::string unitId;
    AdRequest request;
};

struct SimulatedAdState;

// Ads SDK without a network. Behaviour is set per ad unit id (unknown ids use the default), time
// moves only through `advance`, and every event is posted to the main queue, so a run repeats
// exactly. Calls from the game are made on the main thread; `advance` and the setters may be
// called from any thread. While `reachability` reports offline, loads fail with "Network error".
class SimulatedAdsSdk final : public AdsSdk {
public:
    explicit SimulatedAdsSdk(MainQueue& queue, const net::Reachability* reachability = nullptr);

    void setBehaviour(const std::string& unitId, AdUnitBehaviour behaviour);
    void setDefaultBehaviour(AdUnitBehaviour behaviour);
    void setInitialization(InitializationBehaviour behaviour);

    void advance(double seconds) { timeline_.advance(seconds); }
    double now() const { return timeline_.now(); }

    std::vector<AdRequestRecord> requests() const;
    std::vector<AdCallRecord> calls() const;
    // Partner consent calls in order, as "name=value".
    std::vector<std::string> consentCalls() const;
    bool pausesAppOnFullScreenAd() const;
    // A full-screen ad is on screen (shown, not yet closed) and the app is to pause under it.
    bool holdsApp() const;
    // A banner is on screen: shown, loaded and not destroyed (main thread only, like the calls
    // that change it).
    bool bannerOnScreen() const;
    int initializeCount() const;

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void setPartnerRestrictDataCollection(bool restrict) override;
    void setPartnerHasUserConsent(bool consent) override;
    void setPartnerConsentMetadata(bool consent) override;
    void setPartnerConsentRequired(bool required) override;
    void setPartnerConsentString(const std::string& consent) override;
    void setPauseAppOnFullScreenAd(bool pause) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;

    // Used by the simulated ad objects.
    AdUnitBehaviour behaviourFor(const std::string& unitId) const;
    void record(const SimulatedAdState& ad, AdCall call);
    void recordRequest(const SimulatedAdState& ad, const AdRequest& request);
    bool online() const;
    SimulatedTimeline& timeline() { return timeline_; }
    // Full-screen ads between a successful show and their closed event; shared with the events
    // that close them, which may be delivered after the SDK is gone.
    const std::shared_ptr<int>& fullScreenAdsOnScreen() const { return onScreen_; }

private:
    void recordConsent(const std::string& name, const std::string& value);
    std::shared_ptr<SimulatedAdState> newState(AdFormat format, const std::string& unitId);

    SimulatedTimeline timeline_;
    const net::Reachability* reachability_;
    mutable std::mutex mutex_;
    std::map<std::string, AdUnitBehaviour> behaviours_;
    AdUnitBehaviour defaultBehaviour_;
    InitializationBehaviour initialization_;
    std::vector<AdRequestRecord> requests_;
    std::vector<AdCallRecord> calls_;
    std::vector<std::string> consentCalls_;
    bool pauseOnFullScreen_ = false;
    std::shared_ptr<int> onScreen_ = std::make_shared<int>(0);
    std::vector<std::weak_ptr<SimulatedAdState>> banners_;
    int initializeCount_ = 0;
};

}  // namespace engine::sdk
