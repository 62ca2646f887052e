#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

// What a load asks the ad network for. Extras are network options such as "npa" = "1"
// (non-personalised ads).
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

struct InitializationStatus {
    bool complete = false;
    std::string message;
};

enum class AdFormat { banner, interstitial, rewarded };

// A smart banner spans the full screen width at the height the network picks.
enum class BannerSize { smart };
enum class BannerPosition { top, bottom };

// Handlers of one ad object. Any may be empty. Every handler runs on the main loop, between
// frames, never inside the call that caused the event.
//  - banner: loaded, failedToLoad, opened, closed, leftApplication (the last three on a tap);
//  - interstitial: loaded, failedToLoad, opened, closed, leftApplication, failedToShow;
//  - rewarded: loaded, failedToLoad, opened (the network calls it "opening"), failedToShow,
//    earnedReward, closed.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> leftApplication;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const Reward& reward)> earnedReward;
};

// One ad object for one ad unit id. Handlers are read when an event is delivered, so an event
// still queued when `clearListener` is called reaches nobody. `destroy` frees the ad: it loads and
// shows nothing more and pending load results are dropped; a full-screen ad already on screen
// stays there until the player closes it, and its on-screen events (opened, leftApplication,
// earnedReward, closed) still arrive. A full-screen ad on screen also keeps delivering when the
// game has dropped every reference to it.
class Ad {
public:
    virtual ~Ad() = default;

    virtual const std::string& unitId() const = 0;
    virtual void setListener(AdListener listener) = 0;
    virtual void clearListener() = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class BannerView : public Ad {
public:
    virtual void hide() = 0;
};

// Shown once: after a show, successful or not, it reports not loaded until loaded again.
class InterstitialAd : public Ad {};
class RewardedAd : public Ad {};

// The mobile ads SDK, with consent hand-over for its four mediation partners.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // The completion handler runs on the main loop once, when initialisation ends.
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    // First partner: its restrict-data-collection flag.
    virtual void setPartnerRestrictDataCollection(bool restrict) = 0;
    // Second partner: its has-user-consent flag.
    virtual void setPartnerHasUserConsent(bool consent) = 0;
    // Third partner: its consent-metadata flag.
    virtual void setPartnerConsentMetadata(bool consent) = 0;
    // Fourth partner: whether consent rules apply to this user, then the consent string.
    virtual void setPartnerConsentRequired(bool required) = 0;
    virtual void setPartnerConsentString(const std::string& consent) = 0;

    // Pauses the app (game clock and audio) while a full-screen ad is on screen.
    virtual void setPauseAppOnFullScreenAd(bool pause) = 0;

    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
};

}  // namespace engine::sdk
