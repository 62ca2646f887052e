#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/ads_sdk.h"

namespace game {

// Which kind of scene a RewardedVideo holder sits in; it only picks the reward's log line.
enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

// The rewarded-video path's state, shared by every RewardedVideo holder of the run.
struct RewardedVideoShared {
    // The unit id to use; the ad network's public test unit for rewarded ads.
    std::string androidUnitId = "ca-app-pub-3940256099942544/5224354917";
    std::string RewardedInterstitialFinal;
    std::string adUnitId;
    std::shared_ptr<engine::sdk::RewardedAd> rewardedAd;
    bool FirstTimeFlag = false;

    // The video button's handlers, attached only while its ad is on screen.
    std::function<void()> onUserEarnedReward;
    std::function<void(const std::string&)> onAdFailedToShow;
    std::function<void()> onAdClosed;
};

// Loads the one rewarded ad of this path for the whole app run: the first holder to start
// requests it 1 s later; no holder ever reloads it, so once shown (or failed) it stays gone.
// Its handlers only log; the video button (rewardedVideoFunc) adds its own while showing.
class RewardedVideo : public engine::Behaviour<RewardedVideo> {
public:
    static void describe(engine::TypeBuilder<RewardedVideo>& type);

    // The class-wide state of the current App.
    static RewardedVideoShared& shared();

    ActiveScene activeScene = ActiveScene::MainMenu;

    void start() override;

    void CreateAndLoadRewardedAd();
    engine::sdk::AdRequest CreateAdRequest() const;
    void ShowRewardedAd();

private:
    engine::sdk::AdListener listener() const;
};

}  // namespace game
