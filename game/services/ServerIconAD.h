#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/web_client.h"
#include "game/services/IconAd.h"
#include "game/services/load_backoff.h"

namespace game {

// Set by the runner or the desktop app (`--promo-url`) before scenes load: a promotion list
// address that replaces the `fetchURL` of the content.
struct PromotionOverride {
    std::string fetchURL;
};

// The one cross-promotion fetcher of an app run: downloads the publisher's list of promoted apps
// once, keeps the active ones that are not this app (at most one per icon placement, in server
// order), downloads their icons, and runs the more-games panel whose icon slots (IconAdSlot) show
// them. The first fetcher survives scene loads; a later one destroys its own object at creation.
//
// Offline, the list is asked for again after 1, 2, ... 10, 10 ... s. A network error, a status
// other than 200 or a body that is not a JSON array of objects is asked for again after a
// growing wait (LoadBackoff), never at once. Without a fetchURL, or with one that is not an
// http(s) address, nothing is fetched and the more-games button is hidden. The fetcher's canvas
// shows only in `menuScenes` (every scene when that list is empty).
class ServerIconAD : public engine::Behaviour<ServerIconAD> {
public:
    static void describe(engine::TypeBuilder<ServerIconAD>& type);

    // The fetcher of the run, or null before the first one is created.
    static ServerIconAD* serverAdInstance();

    // Design-time configuration.
    std::string fetchURL;
    // Scheme, host and path of the store's web pages; a tap opens this + "details?id=" + the
    // encoded bundle id.
    std::string storeLinkPrefix = "https://play.google.com/store/apps/";
    // This app's own package name, never promoted to itself.
    std::string ownBundleId;
    engine::Ref<engine::GameObject> AdsPanel;
    engine::Ref<engine::GameObject> moreGamesButton;
    std::vector<engine::Ref<engine::GameObject>> iconsPlacements;
    std::vector<int> menuScenes;

    // Run state.
    std::vector<IconAd> fetchedAds;
    bool adsFetched = false;
    int waitTime = 1;
    bool canvasActive = false;

    void awake() override;
    void update() override;

    engine::Task GetRequest(std::string uri);
    void GetTextureForAds(std::size_t index);
    void MoreGamesClicked();
    void CancelMoreGames();
    void ShowAdsPanel();
    void HideAdsPanel();
    void ShowAdIcon(int index);
    void SwitchScene();

    // The more-games panel is on the screen (open, in a scene that shows the fetcher's canvas).
    bool panelShown() const;

    // The store page of a record: the encoded bundle id can only ever be the link's `id` value.
    std::string storeLink(const IconAd& ad) const;
    // Opens it, or logs why not. Returns whether a link was opened.
    bool openStorePage(const IconAd& ad);

    // Bounds of the list request and of each icon download.
    engine::net::WebLimits listLimits;
    engine::net::WebLimits iconLimits;
    engine::net::ImageLimits iconImageLimits;

private:
    engine::net::WebClient& web();
    bool online();
    // The records kept from a 200 answer, or empty (logged) when the answer is unusable.
    std::optional<std::vector<IconAd>> readAnswer(const engine::net::WebResponse& response);
    void keep(std::vector<IconAd> records);
    void iconArrived(std::size_t index, const engine::net::ImageResponse& image);
    void showCanvasForScene();

    LoadBackoff answerBackoff_;
};

}  // namespace game
