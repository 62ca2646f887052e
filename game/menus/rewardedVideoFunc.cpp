/*
 * Plays a rewarded ad on a button press and pays coins when the reward is reported. showVideoAd()
 * gives up without a connection or a loaded ad; otherwise it fills three callback slots in the
 * state shared through RewardedVideo and shows the ad. The callbacks carry no object, so they find
 * the screen again through the scene index and its Instance(). Each of them ends in NoReward(),
 * which empties the slots.
 */
#include "game/menus/rewardedVideoFunc.h"

#include "engine/sdk/platform.h"
#include "game/menus/RewardedVideo.h"
#include "game/menus/shirtSelection.h"
#include "game/menus/vehicleSelection.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

constexpr int shirtShopScene = 1;
constexpr int garageScene = 2;
// The debug line in RewardedAd_OnUserEarnedReward() spells out 100 itself, so change both
// together.
constexpr int rewardCoins = 100;

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

int activeSceneIndex() {
    return engine::App::current().scene().buildIndex();
}

}  // namespace

void rewardedVideoFunc::describe(engine::TypeBuilder<rewardedVideoFunc>& type) {
    type.name("rewardedVideoFunc").method("showVideoAd", &rewardedVideoFunc::showVideoAd);
}

void rewardedVideoFunc::showVideoAd() {
    if (!app().require<engine::sdk::Platform>().reachability().isInternetReachable()) {
        const int index = activeSceneIndex();
        // The offline message belongs to the shop or the garage; in another scene the press ends
        // without one.
        if (index == shirtShopScene && shirtSelection::Instance() != nullptr) {
            setActive(shirtSelection::Instance()->internetMsg, true);
        } else if (index == garageScene && vehicleSelection::Instance() != nullptr) {
            setActive(vehicleSelection::Instance()->internetMsg, true);
        }
        return;
    }
    RewardedVideoShared& state = RewardedVideo::shared();
    if (!state.rewardedAd || !state.rewardedAd->isLoaded()) {
        return;
    }
    // The slots must be filled before show(), since the ad may report back at any time after it.
    state.onUserEarnedReward = &rewardedVideoFunc::RewardedAd_OnUserEarnedReward;
    state.onAdFailedToShow = &rewardedVideoFunc::RewardedAd_OnAdFailedToShow;
    state.onAdClosed = &rewardedVideoFunc::RewardedAd_OnAdClosed;
    state.rewardedAd->show();
}

void rewardedVideoFunc::RewardedAd_OnUserEarnedReward() {
    engine::App::current().log().debug("rewardedVideoFunc: reward earned, 100 coins");
    // Paid before the screen is looked up, so the coins do not depend on which scene is active.
    gameConstants::updateCurrency(rewardCoins);
    const int index = activeSceneIndex();
    if (index == shirtShopScene) {
        if (shirtSelection* shop = shirtSelection::Instance()) {
            setActive(shop->failedMsg, false);
        }
    } else if (index == garageScene) {
        if (vehicleSelection* garage = vehicleSelection::Instance()) {
            setActive(garage->failedMsg, false);
        }
    }
    // Emptying the slots here also drops the closed callback, which has nothing left to do after a
    // payout.
    NoReward();
}

// The error text is ignored; no coins are paid.
void rewardedVideoFunc::RewardedAd_OnAdFailedToShow(const std::string&) {
    NoReward();
}

void rewardedVideoFunc::RewardedAd_OnAdClosed() {
    NoReward();
}

void rewardedVideoFunc::NoReward() {
    RewardedVideoShared& state = RewardedVideo::shared();
    state.onUserEarnedReward = nullptr;
    state.onAdFailedToShow = nullptr;
    state.onAdClosed = nullptr;
}

}  // namespace game
