#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/play/runner.h"
#include "tests/support/web_fixtures.h"

namespace {

// Runs the scenario `run.txt` of `site` with the runner pointed at `promoUrl`.
void expectScenarioPasses(const testing_support::TempFolder& site, const std::string& promoUrl) {
    play::RunOptions options;
    options.scenario = site.path() / "run.txt";
    options.promoUrl = promoUrl;
    std::ostringstream transcript;
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
}

// A player's road through the shipped menus with the runner pointed at a local promotion server
// (Python's http.server): the list and icons arrive, the more-games panel opens over the main
// menu once the privacy dialog is answered, a tap on the first icon opens its store page, and the
// game goes on to a level.
TEST(Promotion, RunnerPointedAtALocalServerShowsIconsAndATapOpensTheStorePage) {
    testing_support::TempFolder site;
    site.write("icons/racer.png", testing_support::makePng(64, 64));
    site.write("icons/puzzle.png", testing_support::makePng(32, 32));
    testing_support::PythonFolderServer server(site.path());
    site.write("promo/list.json", R"([
        {"id": 1, "bundle_id": "com.maker.racer", "active": true,
         "image_link": ")" + server.url("/icons/racer.png") +
                                      R"("},
        {"id": 2, "bundle_id": "com.maker.puzzle", "active": true,
         "image_link": ")" + server.url("/icons/puzzle.png") +
                                      R"("},
        {"id": 3, "bundle_id": "com.carcombat.game", "active": true,
         "image_link": ")" + server.url("/icons/racer.png") +
                                      R"("}])");
    site.write("run.txt", R"(scene 0
until field ServerIconAD.adsFetched == true timeout 600
until log "ServerIconAD: icon of com.maker.racer ready" timeout 600
until log "ServerIconAD: icon of com.maker.puzzle ready" timeout 600
press Canvas/privacyBox/acceptButton
press ServerIconAD/moreGamesButton
expect active ServerIconAD/AdsPanel
wait 2
expect inactive ServerIconAD/AdsPanel/icons/icon2
press ServerIconAD/AdsPanel/icons/icon0
expect log "ServerIconAD: opened store page https://play.google.com/store/apps/details?id=com.maker.racer"
press ServerIconAD/AdsPanel/closeButton
expect inactive ServerIconAD/AdsPanel
expect active ServerIconAD/moreGamesButton
scene 6
wait 2
)");
    expectScenarioPasses(site, server.url("/promo/list.json"));
}

// The runner plays far faster than the clock, but a server answers in wall time: while the list
// is on its way (this server takes 3 s), a wait of 10 device seconds must not run out first.
TEST(Promotion, ASlowServersAnswerArrivesWithinAWaitOfDeviceSeconds) {
    testing_support::TempFolder site;
    testing_support::HostileServer server;
    site.write("run.txt", R"(scene 0
until log "Web request 1: status 200" timeout 10
)");
    expectScenarioPasses(site, server.url("/slow-start"));
}

}  // namespace
