#pragma once

#include <string>

namespace engine::sdk {

// Codes of the analytics SDK's ad events; the numbers are the SDK's own.
enum class AdAction : int {
    undefined = 0,
    clicked = 1,
    show = 2,
    failedShow = 3,
    rewardReceived = 4,
    request = 5,
    loaded = 6,
};

enum class AdType : int {
    undefined = 0,
    video = 1,
    rewardedVideo = 2,
    playable = 3,
    interstitial = 4,
    offerWall = 5,
    banner = 6,
};

// The analytics SDK. Calls are fire-and-forget and have no callbacks. Events sent before
// `initialize` are the SDK's concern; the game does not guard against them.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void initialize() = 0;
    virtual void designEvent(const std::string& eventId, double value) = 0;
    virtual void adEvent(AdAction action, AdType type, const std::string& network,
                         const std::string& placement) = 0;
};

}  // namespace engine::sdk
