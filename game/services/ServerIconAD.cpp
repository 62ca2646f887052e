/*
 * Fetches the promotion list, downloads its icons and runs the more-games panel. `awake` claims
 * the run's single instance and starts `GetRequest`, which loops until `readAnswer` yields records
 * and `keep` stores them; `keep` then requests an icon per record, and `iconArrived` marks each
 * one ready. A record's index in `fetchedAds` is also its placement's index and the key its
 * download callback carries, so the order must not change once downloads begin. The icon slots
 * poll `adsFetched`, `ready` and `waitTime` from outside.
 */
#include "game/services/ServerIconAD.h"

#include <algorithm>
#include <optional>

#include "engine/net/url.h"
#include "engine/net/web_address.h"
#include "engine/sdk/platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DialogSheet.h"
#include "engine/ui/Image.h"
#include "game/services/AdService.h"

namespace game {

namespace {

// Held as a service of the App, so the instance is tied to that App rather than to a global
// variable.
struct ServerIconADInstance {
    engine::Ref<ServerIconAD> fetcher;
};

constexpr int longestOfflineWait = 10;

// An unset or dead reference is skipped, which lets the panel, the button and the placements be
// missing from the content.
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

}  // namespace

// The three download limits are public members but are not among the fields published here.
void ServerIconAD::describe(engine::TypeBuilder<ServerIconAD>& type) {
    type.name("ServerIconAD")
        .field("fetchURL", &ServerIconAD::fetchURL)
        .field("storeLinkPrefix", &ServerIconAD::storeLinkPrefix)
        .field("ownBundleId", &ServerIconAD::ownBundleId)
        .field("AdsPanel", &ServerIconAD::AdsPanel)
        .field("moreGamesButton", &ServerIconAD::moreGamesButton)
        .field("iconsPlacements", &ServerIconAD::iconsPlacements)
        .field("menuScenes", &ServerIconAD::menuScenes)
        .field("fetchedAds", &ServerIconAD::fetchedAds)
        .field("adsFetched", &ServerIconAD::adsFetched)
        .field("waitTime", &ServerIconAD::waitTime)
        .field("canvasActive", &ServerIconAD::canvasActive)
        .method("MoreGamesClicked", &ServerIconAD::MoreGamesClicked)
        .method("CancelMoreGames", &ServerIconAD::CancelMoreGames)
        .method("ShowAdsPanel", &ServerIconAD::ShowAdsPanel)
        .method("HideAdsPanel", &ServerIconAD::HideAdsPanel)
        .method("ShowAdIcon", &ServerIconAD::ShowAdIcon)
        .method("SwitchScene", &ServerIconAD::SwitchScene);
}

ServerIconAD* ServerIconAD::serverAdInstance() {
    if (!engine::App::hasCurrent()) {
        return nullptr;
    }
    // Only looks the service up, where `awake` creates it, so asking before any fetcher exists
    // gives null.
    auto* slot = engine::App::current().findService<ServerIconADInstance>();
    return slot != nullptr ? slot->fetcher.get() : nullptr;
}

engine::net::WebClient& ServerIconAD::web() {
    return app().require<engine::sdk::Platform>().web();
}

bool ServerIconAD::online() {
    return app().require<engine::sdk::Platform>().reachability().isInternetReachable();
}

// --- Creation -----------------------------------------------------------------------------------

void ServerIconAD::awake() {
    ServerIconADInstance& slot = app().service<ServerIconADInstance>();
    // A second fetcher must leave before it touches the placements or starts another request; the
    // first one keeps its list and panel state.
    if (slot.fetcher) {
        scene().destroy(gameObject());
        return;
    }
    slot.fetcher = engine::Ref<ServerIconAD>(this);
    gameObject().keepOnLoad();
    // Placements start hidden; `keep` turns on one for each record it keeps.
    for (const engine::Ref<engine::GameObject>& placement : iconsPlacements) {
        setActive(placement, false);
    }
    // Applied before the empty check, so an override also enables content that has no address of
    // its own.
    if (const auto* override = app().findService<PromotionOverride>();
        override != nullptr && !override->fetchURL.empty()) {
        fetchURL = override->fetchURL;
    }
    if (fetchURL.empty()) {
        // No promotion server configured: nothing to fetch and nothing to offer.
        setActive(moreGamesButton, false);
        log().debug("ServerIconAD: no fetchURL; no promotion list is fetched");
        return;
    }
    if (!engine::net::parseWebAddress(fetchURL)) {
        setActive(moreGamesButton, false);
        log().error("ServerIconAD: fetchURL \"" + fetchURL.substr(0, 200) +
                    "\" is not an http or https address; no promotion list is fetched");
        return;
    }
    // The coroutine takes the address by value and so keeps its own copy across its waits.
    startCoroutine(GetRequest(fetchURL));
}

void ServerIconAD::update() {
    // Must come first: `panelShown` below counts the panel as hidden while the fetcher's canvas is
    // not shown.
    showCanvasForScene();
    // A dialog the screen raised while the panel was open (a second finger in the frame that
    // opened it, an answer that came later) is the one to answer: the panel makes way for it.
    if (panelShown() && engine::DialogSheet::anyShown(scene(), AdsPanel.get())) {
        log().debug("ServerIconAD: a dialog of the screen came up; the more-games panel closes");
        CancelMoreGames();
    }
}

// This object outlives scene loads, so visibility is worked out again from the current build index
// on every update. With `menuScenes` holding only 0, entering scene 1 turns the canvas off and
// returning turns it on.
void ServerIconAD::showCanvasForScene() {
    auto* canvas = getComponent<engine::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const int index = app().scene().buildIndex();
    const bool shown = menuScenes.empty() ||
                       std::find(menuScenes.begin(), menuScenes.end(), index) != menuScenes.end();
    if (canvas->enabled() != shown) {
        canvas->setEnabled(shown);
    }
}

// --- The fetch sequence -------------------------------------------------------------------------

engine::Task ServerIconAD::GetRequest(std::string uri) {
    for (;;) {
        // Being offline is not counted as a failed answer: no request goes out and
        // `answerBackoff_` stays as it was.
        if (!online()) {
            co_await engine::wait(static_cast<float>(waitTime));
            // Raised after the wait, so the first pause is 1 s. The value is not lowered again,
            // and the icon slots use it as their polling interval, so a long offline spell slows
            // them too.
            if (waitTime < longestOfflineWait) {
                waitTime += 1;
            }
            continue;
        }
        // Shared by the callback and this coroutine, so an answer that arrives after the coroutine
        // has gone still has somewhere to be written. An empty optional means no answer yet.
        auto answer = std::make_shared<std::optional<engine::net::WebResponse>>();
        web().get(
            uri, [answer](const engine::net::WebResponse& response) { *answer = response; },
            listLimits);
        while (!answer->has_value()) {
            co_await engine::nextFrame();
        }
        std::optional<std::vector<IconAd>> records = readAnswer(**answer);
        if (!records) {
            // Passing 0 allows no immediate retry: the first failure waits 2 s, the third 8 s, and
            // from the sixth on 64 s. The count needs no reset, because the first usable answer
            // ends the loop.
            const float retry = answerBackoff_.afterFailure(0);
            log().debug("ServerIconAD: asking for the promotion list again in " +
                        std::to_string(static_cast<int>(retry)) + " s");
            co_await engine::wait(retry);
            continue;
        }
        // The list is taken once per run, even if filtering leaves nothing of it.
        keep(std::move(*records));
        co_return;
    }
}

std::optional<std::vector<IconAd>> ServerIconAD::readAnswer(
    const engine::net::WebResponse& response) {
    if (response.networkError()) {
        log().debug("ServerIconAD: promotion list not received: " + response.error);
        return std::nullopt;
    }
    if (response.status != 200) {
        log().debug("ServerIconAD: promotion list answered with status " +
                    std::to_string(response.status));
        return std::nullopt;
    }
    // Uses the parser's default limits, which are separate from the `listLimits` given to the
    // request. The test below is on the optional, so a parsed list without records counts as
    // success and is not asked for again.
    std::optional<std::vector<IconAd>> records = parsePromotionList(response.body);
    if (!records) {
        log().debug("ServerIconAD: the promotion list is not a JSON array of objects (" +
                    std::to_string(response.body.size()) + " bytes); no record kept");
    }
    return records;
}

// Inactive records, this app's own and records without a bundle id are dropped; of the rest, the
// first as many as there are placements are kept, since a record without a placement could never
// be shown or tapped.
void ServerIconAD::keep(std::vector<IconAd> records) {
    std::erase_if(records, [this](const IconAd& ad) {
        return !ad.active || ad.bundle_id.empty() || ad.bundle_id == ownBundleId;
    });
    // With 3 placements and 5 remaining records, the last 2 are cut. This bound is what keeps
    // `iconsPlacements[index]` in range further down.
    if (records.size() > iconsPlacements.size()) {
        log().debug("ServerIconAD: " + std::to_string(records.size() - iconsPlacements.size()) +
                    " promoted apps beyond the " + std::to_string(iconsPlacements.size()) +
                    " icon placements are left out");
        records.resize(iconsPlacements.size());
    }
    // Stored in final order before any download starts, since the callbacks find their record by
    // index alone.
    fetchedAds = std::move(records);
    for (std::size_t index = 0; index < fetchedAds.size(); ++index) {
        GetTextureForAds(index);
    }
    // Slots judge their index against `fetchedAds` as soon as this is true, so it is set only
    // after the list is in place.
    adsFetched = true;
    for (std::size_t index = 0; index < fetchedAds.size(); ++index) {
        setActive(iconsPlacements[index], true);
    }
    if (fetchedAds.empty()) {
        setActive(AdsPanel, false);
    }
    log().debug("ServerIconAD: " + std::to_string(fetchedAds.size()) + " promoted apps kept");
}

// --- Icons --------------------------------------------------------------------------------------

void ServerIconAD::GetTextureForAds(std::size_t index) {
    const IconAd& ad = fetchedAds[index];
    // A record without a usable address stays in the list so that later indexes do not shift. It
    // never becomes ready, and its slot stays hidden.
    if (!engine::net::parseWebAddress(ad.image_link)) {
        log().debug("ServerIconAD: icon of " + ad.bundle_id +
                    " has no http or https address; it is not downloaded");
        return;
    }
    // The download can finish after the fetcher is destroyed; the Ref then yields null and the
    // icon is dropped.
    engine::Ref<ServerIconAD> self(this);
    web().getImage(
        ad.image_link,
        [self, index](const engine::net::ImageResponse& image) {
            if (ServerIconAD* fetcher = self.get()) {
                fetcher->iconArrived(index, image);
            }
        },
        iconLimits, iconImageLimits);
}

void ServerIconAD::iconArrived(std::size_t index, const engine::net::ImageResponse& image) {
    if (index >= fetchedAds.size()) {
        return;
    }
    IconAd& ad = fetchedAds[index];
    if (!image.ok()) {
        // Names the earliest stage that failed: the transfer, then the HTTP status, then the
        // decoding of the image.
        const std::string why = image.response.networkError() ? image.response.error
                                : image.response.status != 200
                                    ? "status " + std::to_string(image.response.status)
                                    : image.decoded.error;
        log().debug("ServerIconAD: icon of " + ad.bundle_id + " not downloaded: " + why);
        return;
    }
    ad.myTexture = std::make_shared<const engine::PixelImage>(image.decoded.image);
    ad.spriteRunTime = std::make_shared<engine::Sprite>(ad.myTexture);
    ad.spriteRunTime->setName(ad.bundle_id);
    // Set after the texture and sprite exist, because readers use `spriteRunTime` on the strength
    // of this flag alone.
    ad.ready = true;
    log().debug("ServerIconAD: icon of " + ad.bundle_id + " ready");
}

// --- The more-games panel -----------------------------------------------------------------------

void ServerIconAD::MoreGamesClicked() {
    // The list is also empty before the answer arrives, so an early tap opens nothing and leaves
    // the banner and button alone.
    if (fetchedAds.empty()) {
        setActive(AdsPanel, false);
        return;
    }
    // One dialog at a time: a dialog of the screen that came up in the same frame (a second
    // finger) keeps the screen, and the panel stays closed.
    if (engine::DialogSheet::anyShown(scene(), AdsPanel.get())) {
        log().debug(
            "ServerIconAD: a dialog of the screen is up; the more-games panel stays closed");
        return;
    }
    setActive(AdsPanel, true);
    if (AdService* ads = AdService::instance()) {
        ads->HideBanner();
    }
    // The button is hidden while the panel is open; `CancelMoreGames` brings it back together with
    // the banner.
    setActive(moreGamesButton, false);
    canvasActive = true;
}

// Reverses each step of `MoreGamesClicked`. `update` calls it as well, when another dialog
// displaces the panel.
void ServerIconAD::CancelMoreGames() {
    setActive(AdsPanel, false);
    if (AdService* ads = AdService::instance()) {
        ads->showBanner();
    }
    canvasActive = false;
    setActive(moreGamesButton, true);
}

// An active panel is not enough, since its canvas may be off in this scene. A fetcher without a
// canvas is judged by the panel alone.
bool ServerIconAD::panelShown() const {
    const engine::GameObject* panel = AdsPanel.get();
    const auto* canvas = getComponent<engine::Canvas>();
    return panel != nullptr && panel->activeInHierarchy() && (canvas == nullptr || canvas->shown());
}

// Switches only the panel object; the banner, the button and `canvasActive` stay as they are,
// unlike in `MoreGamesClicked`.
void ServerIconAD::ShowAdsPanel() {
    setActive(AdsPanel, true);
}

void ServerIconAD::HideAdsPanel() {
    setActive(AdsPanel, false);
}

// A picture of the icon on the fetcher's own object; a tap on it does nothing.
void ServerIconAD::ShowAdIcon(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= fetchedAds.size() ||
        !fetchedAds[static_cast<std::size_t>(index)].ready) {
        return;
    }
    if (auto* image = getComponent<engine::Image>()) {
        image->sprite = fetchedAds[static_cast<std::size_t>(index)].spriteRunTime;
    }
}

void ServerIconAD::SwitchScene() {
    // Scene 0 leads to 1, and any other scene, such as 3, leads back to 0.
    app().scenes().load(app().scene().buildIndex() == 0 ? 1 : 0);
}

// --- Store links --------------------------------------------------------------------------------

std::string ServerIconAD::storeLink(const IconAd& ad) const {
    // A bundle id of `a&b` ends the link as `details?id=a%26b`, so the ampersand cannot begin
    // another parameter.
    return storeLinkPrefix + "details?id=" + engine::net::percentEncode(ad.bundle_id);
}

bool ServerIconAD::openStorePage(const IconAd& ad) {
    const std::string link = storeLink(ad);
    // A refusal is reported through the return value and a log line holding at most 300 characters
    // of the link.
    if (!app().require<engine::sdk::Platform>().links().open(link)) {
        log().error("ServerIconAD: store link refused: " + link.substr(0, 300));
        return false;
    }
    log().debug("ServerIconAD: opened store page " + link);
    return true;
}

}  // namespace game
