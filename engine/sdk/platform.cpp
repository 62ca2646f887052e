/*
 * Owns the simulated SDKs and ties them to the App's frame loop. The constructor builds them
 * around the App's main queue and one shared reachability_, then joins the frame systems; from
 * then on each frame moves the ads' clock and updates the hold on the App.
 */
#include "engine/sdk/platform.h"

namespace engine::sdk {

Platform::Platform(App& app)
    : app_(app),
      ads_(std::make_unique<SimulatedAdsSdk>(app.mainQueue(), &reachability_)),
      games_(std::make_unique<SimulatedGamesServices>(app.mainQueue(), ":memory:", &reachability_)),
      analytics_(std::make_unique<SimulatedAnalytics>()) {
    auto recording = std::make_unique<net::RecordingLinkOpener>();
    recording_ = recording.get();
    links_ = std::move(recording);
    app_.addSystem(*this);
}

Platform::~Platform() {
    web_.reset();
    // Releases a hold that an ad still on screen may have left, since no later advanceAds would do
    // so.
    app_.setHeldByPlatform(false);
    app_.removeSystem(*this);
}

net::WebClient& Platform::web() {
    if (!web_) {
        web_ = std::make_unique<net::WebClient>(app_.mainQueue(), app_.log(), &reachability_);
    }
    return *web_;
}

void Platform::useGamesServicesDatabase(const std::string& path) {
    games_ = std::make_unique<SimulatedGamesServices>(app_.mainQueue(), path, &reachability_);
}

void Platform::useAnalyticsLog(const std::string& path) {
    analytics_ = std::make_unique<SimulatedAnalytics>(path);
}

void Platform::useLinkOpener(std::unique_ptr<net::LinkOpener> opener) {
    links_ = std::move(opener);
    // The recording opener has just been destroyed, so the raw pointer to it must go too.
    recording_ = nullptr;
}

void Platform::endOfFrame() {
    advanceAds();
}

// A held app still has to move the ads' clock, or the ad causing the hold would never reach its
// close.
void Platform::heldFrame() {
    advanceAds();
}

void Platform::advanceAds() {
    ads_->advance(app_.time().unscaledDeltaTime);
    app_.setHeldByPlatform(ads_->holdsApp());
}

}  // namespace engine::sdk
