#pragma once

#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/net/link_opener.h"
#include "engine/net/reachability.h"
#include "engine/net/web_client.h"
#include "engine/sdk/simulated_ads_sdk.h"
#include "engine/sdk/simulated_analytics.h"
#include "engine/sdk/simulated_games_services.h"

namespace engine::sdk {

// The platform SDKs of one run, installed by the front end as an App service
// (`app.require<Platform>()`). Every SDK is simulated and posts its callbacks to the App's main
// queue. The simulated ads SDK follows the frame loop's real time: it is advanced by each frame's
// unscaled time at the end of the frame, so its events reach the game when the next frame starts.
// While a full-screen ad is on screen and the game asked the SDK to pause under it, the platform
// holds the app (`App::setHeldByPlatform`).
// Scores live in memory and analytics are not written to a file until `useGamesServicesDatabase` /
// `useAnalyticsLog` say otherwise.
class Platform final : public FrameSystem {
public:
    static constexpr bool installedByTheFrontEnd = true;
    explicit Platform(App& app);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    AdsSdk& ads() { return *ads_; }
    GamesServices& gamesServices() { return *games_; }
    Analytics& analytics() { return *analytics_; }
    net::Reachability& reachability() { return reachability_; }
    net::LinkOpener& links() { return *links_; }
    // Real web requests (made on first use), answering on the main queue; they fail as offline
    // while `reachability` says so.
    net::WebClient& web();
    // Whether a web request is queued or running (false before the first one).
    bool webBusy() const { return web_ != nullptr && web_->busy() > 0; }

    SimulatedAdsSdk& simulatedAds() { return *ads_; }
    SimulatedGamesServices& simulatedGamesServices() { return *games_; }
    SimulatedAnalytics& simulatedAnalytics() { return *analytics_; }
    // The recording opener, or null once another opener is in use.
    net::RecordingLinkOpener* recordedLinks() { return recording_; }

    // Set-up only, before the SDKs are first used (queued callbacks refer to the one replaced).
    // Replaces the games-services client by one keeping its scores in that SQLite file.
    void useGamesServicesDatabase(const std::string& path);
    // Replaces the analytics SDK by one appending its events to that file.
    void useAnalyticsLog(const std::string& path);
    // A platform opener (the desktop app's) instead of the recording one.
    void useLinkOpener(std::unique_ptr<net::LinkOpener> opener);

    void endOfFrame() override;
    void heldFrame() override;

private:
    // Moves the ads' clock by the frame's device time, then holds the app while a full-screen ad
    // that pauses it is on screen.
    void advanceAds();

    App& app_;
    net::Reachability reachability_;
    std::unique_ptr<SimulatedAdsSdk> ads_;
    std::unique_ptr<SimulatedGamesServices> games_;
    std::unique_ptr<SimulatedAnalytics> analytics_;
    std::unique_ptr<net::LinkOpener> links_;
    std::unique_ptr<net::WebClient> web_;
    net::RecordingLinkOpener* recording_ = nullptr;
};

}  // namespace engine::sdk
