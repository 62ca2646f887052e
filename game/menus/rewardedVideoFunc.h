#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

// A video button of the rewarded-video path: shows the shared ad of RewardedVideo and pays 100
// coins when the player earns the reward. Offline it opens the video-unavailable popup of the
// shirt shop (scene 1) or the garage (scene 2), and does nothing elsewhere; online without a
// loaded ad it does nothing. Its handlers are attached only while its ad is on screen.
class rewardedVideoFunc : public engine::Behaviour<rewardedVideoFunc> {
public:
    static void describe(engine::TypeBuilder<rewardedVideoFunc>& type);

    void showVideoAd();

    static void RewardedAd_OnUserEarnedReward();
    static void RewardedAd_OnAdFailedToShow(const std::string& message);
    static void RewardedAd_OnAdClosed();
    static void NoReward();
};

}  // namespace game
