#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/analytics.h"
#include "game/services/load_backoff.h"

namespace game {

// The one process-wide door to the mobile ads SDK: hands the stored ad consent to the SDK,
// initialises it (retrying every 5 s of real time while offline), keeps a banner, an
// interstitial and a rewarded ad loaded, rotates interstitials through `InterstitialIds`, reports
// interstitial events to analytics and opens the store page for rating.
//
// The first service object becomes `instance()` and survives scene loads; any later one destroys
// its own object at creation. SDK events arrive on the main loop, between frames. Interstitial
// and rewarded loads that fail are retried with a growing wait (LoadBackoff), not at once
// forever. The events of an ad that has already been replaced (a shown ad closing after the next
// one started loading) act on that ad only, never on its replacement.
class AdService : public engine::Behaviour<AdService> {
public:
    static void describe(engine::TypeBuilder<AdService>& type);

    // The service of the current App, or null before the first one is created.
    static AdService* instance();

    // Design-time configuration. The unit id defaults are the ad network's public test units.
    std::string BannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string RewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    // Scheme and host of the store link; `RateUs` appends "details?id=" and the package name.
    std::string storeLinkPrefix = "market://";

    // Run state.
    int interstitialCounter = -1;
    bool initialized = false;
    bool initializedCalled = false;
    std::function<void()> successAction;
    std::function<void()> failAction;

    void awake() override;
    void start() override;
    // Notices the device going online again: a load waiting out its back-off is made at once.
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    void InitializeAds();
    void showBanner();
    void HideBanner();
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadInterstitial(int id);
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RateUs();

    // The store page link `RateUs` opens.
    std::string storeLink() const;

private:
    engine::sdk::AdsSdk& sdk();
    void handConsentToPartners();
    void onInitialized(const engine::sdk::InitializationStatus& status);
    engine::Task InitializeWithTimeDelay();

    engine::sdk::AdRequest CreateAdRequest();
    void loadBanner();
    void CreateAndLoadRewardedAd();
    void RemoveRewardedEvents();
    void sendAdEvent(engine::sdk::AdAction action);

    engine::sdk::AdListener bannerListener();
    engine::sdk::AdListener interstitialListener(std::uint64_t generation);
    engine::sdk::AdListener rewardedListener(std::uint64_t generation);

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(std::uint64_t generation, const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed(std::uint64_t generation);
    void HandleInterstitialLeftApplication();
    void retryInterstitial();
    engine::Task reloadInterstitialAfter(float seconds, std::uint64_t generation);

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(std::uint64_t generation, const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(std::uint64_t generation, const std::string& message);
    void HandleRewardedAdClosed(std::uint64_t generation);
    void HandleUserEarnedReward();
    void retryRewarded();
    void backOnline();
    engine::Task reloadRewardedAfter(float seconds, std::uint64_t generation);

    std::shared_ptr<engine::sdk::BannerView> banner_;
    std::shared_ptr<engine::sdk::InterstitialAd> interstitial_;
    std::shared_ptr<engine::sdk::RewardedAd> rewarded_;
    LoadBackoff interstitialBackoff_;
    LoadBackoff rewardedBackoff_;
    // Bumped by every new interstitial / rewarded ad, so a retry that waited past a newer load
    // does nothing.
    std::uint64_t interstitialGeneration_ = 0;
    std::uint64_t rewardedGeneration_ = 0;
    // A reload is waiting out its back-off.
    bool interstitialWaiting_ = false;
    bool rewardedWaiting_ = false;
    bool wasOnline_ = true;
};

}  // namespace game
