/*
 * Loads one rewarded ad per app run, shows it on request and passes its events on. The first
 * holder to start schedules the load; the ad and the button's handlers live in the
 * RewardedVideoShared service, so another holder can show an ad it did not load. listener() ties
 * the ad's events to log lines and to the handlers found in that service.
 */
#include "game/menus/RewardedVideo.h"

#include "engine/sdk/platform.h"

namespace game {

namespace {

std::string successLine(ActiveScene scene) {
    switch (scene) {
        case ActiveScene::MainMenu:
            return "onSuccess: MM";
        case ActiveScene::Selection:
            return "onSuccess: SS";
        case ActiveScene::Level:
            return "onSuccess: LS";
        case ActiveScene::Gameplay:
            return "onSuccess: GP";
    }
    // Reached by a value outside the enum, such as a bad number set in the scene; the line then
    // has no suffix.
    return "onSuccess: ";
}

}  // namespace

void RewardedVideo::describe(engine::TypeBuilder<RewardedVideo>& type) {
    type.name("RewardedVideo")
        .field("activeScene", &RewardedVideo::activeScene)
        .method("ShowRewardedAd", &RewardedVideo::ShowRewardedAd);
}

RewardedVideoShared& RewardedVideo::shared() {
    return engine::App::current().service<RewardedVideoShared>();
}

void RewardedVideo::start() {
    RewardedVideoShared& state = shared();
    if (state.FirstTimeFlag) {
        return;
    }
    // Set before the delayed call, so a second holder starting within that second returns above
    // and does not request another ad.
    state.FirstTimeFlag = true;
    state.RewardedInterstitialFinal = state.androidUnitId;
    invoke(&RewardedVideo::CreateAndLoadRewardedAd, 1.0f);
}

void RewardedVideo::CreateAndLoadRewardedAd() {
    RewardedVideoShared& state = shared();
    state.adUnitId = state.RewardedInterstitialFinal;
    state.rewardedAd = app().require<engine::sdk::Platform>().ads().createRewarded(state.adUnitId);
    // The listener is attached before load() so that no load result can arrive unheard.
    state.rewardedAd->setListener(listener());
    state.rewardedAd->load(CreateAdRequest());
}

engine::sdk::AdRequest RewardedVideo::CreateAdRequest() const {
    engine::sdk::AdRequest request;
    request.keywords.push_back("game");
    return request;
}

void RewardedVideo::ShowRewardedAd() {
    RewardedVideoShared& state = shared();
    // Covers both the time before the ad is created and the time while it is loading; the request
    // is then only logged, not queued.
    if (state.rewardedAd && state.rewardedAd->isLoaded()) {
        state.rewardedAd->show();
    } else {
        log().debug("Rewarded ad is not ready yet");
    }
}

// The holder's lines come first, then whatever the video button attached; each handler is read
// when its event arrives, so a button that detached meanwhile gets nothing.
engine::sdk::AdListener RewardedVideo::listener() const {
    // The callbacks capture the App and a copied string, not this holder, because the ad sits in
    // shared state and can outlive the scene that loaded it.
    engine::App* owner = &app();
    // Fixed when the listener is built, so the reward line names the scene kind of the holder that
    // loaded the ad, even if another one shows it.
    const std::string success = successLine(activeScene);
    auto line = [owner](std::string text) { return [owner, text] { owner->log().debug(text); }; };
    engine::sdk::AdListener listener;
    listener.loaded = line("RewardedAdLoaded event received");
    listener.failedToLoad = [owner](const std::string& message) {
        owner->log().debug("RewardedAdFailedToLoad event received with message: " + message);
    };
    listener.opened = line("RewardedAdOpening event received");
    listener.failedToShow = [owner](const std::string& message) {
        owner->log().debug("RewardedAdFailedToShow event received with message: " + message);
        // auto copies the handler, so it may clear or replace its own slot in the shared state
        // while it runs. An empty slot is skipped.
        if (auto handler = owner->service<RewardedVideoShared>().onAdFailedToShow) {
            handler(message);
        }
    };
    listener.earnedReward = [owner, success](const engine::sdk::Reward&) {
        owner->log().debug(success);
        if (auto handler = owner->service<RewardedVideoShared>().onUserEarnedReward) {
            handler();
        }
    };
    listener.closed = [owner] {
        owner->log().debug("RewardedAdClosed event received");
        if (auto handler = owner->service<RewardedVideoShared>().onAdClosed) {
            handler();
        }
    };
    return listener;
}

}  // namespace game
