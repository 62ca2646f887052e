/*
 * Runs the promotion fetcher, its icon slots and the list parser against real HTTP servers on the
 * local machine. The fixture builds a canvas of placements; a test then runs frames until the
 * fetcher reports its list or a slot reports its picture. Servers answer in wall time while the
 * fetcher's own delays pass in game time, so waits for an answer go through runUntil and waits for
 * a delay through runGameTime or seconds. Results are read from the fetcher's public state, the
 * recorded store links, the servers' request counts and the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/services/AdService.h"
#include "game/services/IconAdSlot.h"
#include "game/services/ServerIconAD.h"
#include "services_fixture.h"
#include "tests/support/web_fixtures.h"

using namespace game;

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// The fetcher's canvas as content builds it: the more-games button, the panel with the icon
// placements (one slot each), and one stray slot outside the placements.
class CrossPromotionTest : public services_test::ServicesTest {
protected:
    ServerIconAD& makeFetcher(const std::string& url, int placements = 2,
                              const std::string& name = "Promo") {
        engine::GameObject& root = make(name);
        // Kept inactive until every field, placement and slot is set, so the fetcher starts with
        // its whole configuration.
        root.setActive(false);
        root.addComponent<engine::Canvas>();
        ServerIconAD& fetcher = root.addComponent<ServerIconAD>();
        fetcher.fetchURL = url;
        fetcher.ownBundleId = "com.carcombat.game";
        // Short limits let an answer that never completes fail well inside the 15 s that runUntil
        // allows.
        fetcher.iconLimits.totalTimeout = 1500ms;
        fetcher.iconLimits.readTimeout = 1000ms;
        fetcher.listLimits.totalTimeout = 1500ms;
        fetcher.listLimits.readTimeout = 1000ms;
        engine::GameObject& panel = make("AdsPanel", &root);
        fetcher.AdsPanel = &panel;
        fetcher.moreGamesButton = &make("moreGamesButton", &root);
        for (int index = 0; index < placements; ++index) {
            engine::GameObject& placement = make("icon" + std::to_string(index), &panel);
            // Slot and placement share an index, so icon0 shows fetchedAds[0].
            addSlot(placement, index);
            fetcher.iconsPlacements.emplace_back(&placement);
        }
        // Index 5 lies past the two default placements, so this slot has no record unless a test
        // asks for six or more.
        addSlot(make("straySlot", &panel), 5);
        // Start-up checks run during this call: the empty-address test reads the hidden button and
        // the log line right after makeFetcher, with no frame between.
        root.setActive(true);
        return fetcher;
    }

    // The tests reach the picture and the tap through the Image and Button on the slot's own
    // object, so both go on before the slot.
    static void addSlot(engine::GameObject& object, int index) {
        object.addComponent<engine::Image>();
        object.addComponent<engine::Button>();
        object.addComponent<IconAdSlot>().indexOfAd = index;
    }

    // The path must name an object in the scene that carries a slot; both lookups are dereferenced
    // directly.
    IconAdSlot& slot(const std::string& path) {
        return *scene().find(path)->getComponent<IconAdSlot>();
    }

    // Runs frames, letting the real network answer, until `done` or 15 s of wall time.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        // The condition is tested before the deadline, so one that already holds returns true
        // without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frames(1);
            // Each pass adds one frame of game time and at least 1 ms of wall time, in which the
            // server can answer.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Runs `gameSeconds` of frames, each given a moment for the network.
    void runGameTime(float gameSeconds) {
        // The cast drops a partial frame, so slightly less than the asked time may run; callers
        // that need a wait to end add half a second.
        const int count = static_cast<int>(gameSeconds / frameStep);
        for (int frame = 0; frame < count; ++frame) {
            frames(1);
            // Only frames 0, 10, 20 and so on pause, which keeps long game waits short in wall
            // time.
            if (frame % 10 == 0) {
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    Strings opened() { return platform.recordedLinks()->opened(); }

    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    std::size_t linesWith(const std::string& text) {
        std::size_t count = 0;
        for (const engine::LogLine& line : app.log().lines()) {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Root of what the folder server offers: a file written here as list.json is fetched as
    // /list.json.
    testing_support::TempFolder folder;
};

TEST(PromotionList, ReadsJsonFieldsByNameAndRefusesAnythingButAnArrayOfObjects) {
    // A parser that recurses once per level could exhaust the stack on 100000 nested arrays.
    // Inside an unused field they must leave the record readable; on their own they are refused,
    // as their element is not an object.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto records = parsePromotionList(
        R"([{"id": 7, "bundle_id": "a", "active": true, "image_link": "http://h/i.png"},
            {"id": "7", "bundle_id": 5, "active": "true"},
            {"id": 99999999999, "active": 1, "nested": )" +
        deep + R"(},
            {}])");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].id, 7);
    EXPECT_EQ((*records)[0].bundle_id, "a");
    EXPECT_TRUE((*records)[0].active);
    EXPECT_EQ((*records)[0].image_link, "http://h/i.png");
    // Record 1 has strings for id and active and a number for bundle_id, record 2 an id too large
    // for 32 bits and a 1 for active, record 3 no fields. Nothing is converted, and no record is
    // dropped for it.
    for (std::size_t index = 1; index < 4; ++index) {
        EXPECT_EQ((*records)[index].id, 0) << "wrong types and out of range keep defaults";
        EXPECT_EQ((*records)[index].bundle_id, "");
        EXPECT_FALSE((*records)[index].active);
    }
    // Covers empty text, a lone object, arrays with elements that are not objects, a missing and a
    // surplus closing bracket, null, and a string that merely contains an array.
    for (const std::string bad :
         {"", "{}", "[1]", "[[]]", "[{}, 2]", "[{}", "null", "\"[]\"", "[{\"a\": 1}]]"}) {
        EXPECT_FALSE(parsePromotionList(bad)) << bad;
    }
    EXPECT_FALSE(parsePromotionList(deep));
    EXPECT_EQ(IconAd::CreateIconFromJSON(R"({"bundle_id": "b", "active": true})").bundle_id, "b");
    // Unreadable text gives a record with default values instead of an error, so it counts as
    // inactive.
    EXPECT_FALSE(IconAd::CreateIconFromJSON("not json").active);
}

// Of five records, 2 is dropped as inactive and 3 as the game's own bundle. That leaves 1, 4 and
// 5, and two placements keep 1 and 4, so the log reports one app beyond the placements.
TEST_F(CrossPromotionTest, FetchKeepsActiveOthersShowsTheirIconsAndATapOpensTheEncodedStoreLink) {
    // Pretty-printed, with a "}" inside a value and a nested object: read as JSON, not by
    // splitting at "}".
    folder.write("promo/list.json", R"([
      {"id": 1, "bundle_id": "com.maker.racer", "image_url": "", "active": true,
       "image_link": "ICONS/a.png", "hit_link": "http://x/}{", "extra": {"deep": {"er": [1]}}},
      {"id": 2, "bundle_id": "com.maker.off", "active": false, "image_link": "ICONS/a.png"},
      {"id": 3, "bundle_id": "com.carcombat.game", "active": true, "image_link": "ICONS/a.png"},
      {"id": 4, "bundle_id": "x&y=1#z/../evil", "active": true, "image_link": "ICONS/b.png"},
      {"id": 5, "bundle_id": "com.maker.third", "active": true, "image_link": "ICONS/a.png"}
    ])");
    // Width and height differ, and b.png has another size, so swapped dimensions or the wrong
    // picture would fail the checks on icon0.
    folder.write("icons/a.png", testing_support::makePng(8, 6));
    folder.write("icons/b.png", testing_support::makePng(2, 2));
    testing_support::PythonFolderServer server(folder.path());
    std::string list = folder.path() / "promo/list.json";
    {
        std::ifstream in(list);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The server's address is known only once it runs, so the six-character ICONS/ marks are
        // replaced now, before the fetcher asks. The loop ends because the inserted path has
        // icons/ in lower case, which find does not match.
        for (std::size_t at; (at = text.find("ICONS/")) != std::string::npos;) {
            text.replace(at, 6, server.url("/icons/"));
        }
        folder.write("promo/list.json", text);
    }

    ServerIconAD& fetcher = makeFetcher(server.url("/promo/list.json"));
    ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));
    ASSERT_EQ(fetcher.fetchedAds.size(), 2u) << "two placements: the third kept app is left out";
    EXPECT_EQ(fetcher.fetchedAds[0].bundle_id, "com.maker.racer");
    EXPECT_EQ(fetcher.fetchedAds[0].hit_link, "http://x/}{");
    EXPECT_EQ(fetcher.fetchedAds[1].bundle_id, "x&y=1#z/../evil");
    EXPECT_EQ(linesWith("1 promoted apps beyond the 2 icon placements"), 1u);
    EXPECT_TRUE(scene().find("Promo/AdsPanel/icon0")->activeSelf());
    EXPECT_TRUE(scene().find("Promo/AdsPanel/icon1")->activeSelf());

    IconAdSlot& first = slot("Promo/AdsPanel/icon0");
    IconAdSlot& second = slot("Promo/AdsPanel/icon1");
    // adsFetched tells only that the list has arrived; the pictures come later, so they need a
    // wait of their own.
    ASSERT_TRUE(runUntil([&] { return first.showingAd && second.showingAd; }));
    const auto* image = first.gameObject().getComponent<engine::Image>();
    ASSERT_TRUE(image->enabled());
    ASSERT_TRUE(image->sprite && image->sprite->hasPixels());
    EXPECT_EQ(image->sprite->width(), 8);
    EXPECT_EQ(image->sprite->height(), 6);
    EXPECT_EQ(image->sprite->pixelsPerUnit, 100.0f);

    EXPECT_TRUE(first.gameObject().getComponent<engine::Button>()->click());
    EXPECT_TRUE(second.gameObject().getComponent<engine::Button>()->click());
    // The bundle id is text from the list and must stay inside the id parameter. Unencoded, the &
    // in x&y=1#z/../evil would start a second parameter and the # would begin a fragment; encoded
    // they become %26 and %23.
    EXPECT_EQ(opened(), (Strings{"https://play.google.com/store/apps/details?id=com.maker.racer",
                                 "https://play.google.com/store/apps/"
                                 "details?id=x%26y%3D1%23z%2F..%2Fevil"}));
    EXPECT_EQ(linesWith("opened store page https://play.google.com"), 2u);
    // The record opens the same store page as its slot's button, which makes the third recorded
    // link.
    EXPECT_TRUE(fetcher.fetchedAds[0].CallIcon());
    EXPECT_EQ(opened().size(), 3u);

    // A prefix that makes no openable link opens nothing.
    fetcher.storeLinkPrefix = "javascript:";
    // The button still reports a click, since it took the tap; the refusal shows in the unchanged
    // link count and the log. The prefix is read at tap time, so changing it affects icons already
    // on screen.
    EXPECT_TRUE(first.gameObject().getComponent<engine::Button>()->click());
    EXPECT_EQ(opened().size(), 3u);
    EXPECT_EQ(linesWith("store link refused"), 1u);

    // The stray slot's record does not exist: it stopped waiting and stays hidden.
    IconAdSlot& stray = slot("Promo/AdsPanel/straySlot");
    seconds(3.0f);
    EXPECT_FALSE(stray.showingAd);
    EXPECT_FALSE(stray.gameObject().getComponent<engine::Image>()->enabled());
    // No sequence left means the slot has ended its wait instead of checking on for a record that
    // will not come.
    EXPECT_EQ(scene().scheduler().sequenceCount(stray), 0u);
}

TEST_F(CrossPromotionTest, EmptyListHidesThePanelAndTheMoreGamesButtonThenOnlyHidesIt) {
    folder.write("list.json", "[]");
    testing_support::PythonFolderServer server(folder.path());
    ServerIconAD& fetcher = makeFetcher(server.url("/list.json"));
    // Opened before the answer arrives, so that the empty list has a visible panel to hide.
    fetcher.ShowAdsPanel();
    ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));
    EXPECT_TRUE(fetcher.fetchedAds.empty());
    EXPECT_FALSE(fetcher.AdsPanel->activeSelf());
    EXPECT_FALSE(fetcher.iconsPlacements[0]->activeSelf());

    // With no record kept, neither route opens the panel, and the more-games button stays visible.
    fetcher.ShowAdsPanel();
    fetcher.MoreGamesClicked();
    EXPECT_FALSE(fetcher.AdsPanel->activeSelf());
    EXPECT_TRUE(fetcher.moreGamesButton->activeSelf());
    EXPECT_FALSE(fetcher.canvasActive);
}

TEST_F(CrossPromotionTest, MoreGamesPanelHidesTheBannerWhileOpen) {
    AdService& ads = make("AdService").addComponent<AdService>();
    ads.InterstitialIds = {"A"};
    ads.InitializeAds();
    // Ad start-up takes game time; the banner calls counted below need an initialised service.
    seconds(2.0f);
    ASSERT_TRUE(ads.initialized);
    folder.write("list.json", R"([{"bundle_id": "com.maker.racer", "active": true}])");
    testing_support::PythonFolderServer server(folder.path());
    ServerIconAD& fetcher = makeFetcher(server.url("/list.json"));
    ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));

    fetcher.MoreGamesClicked();
    EXPECT_TRUE(fetcher.AdsPanel->activeSelf());
    EXPECT_FALSE(fetcher.moreGamesButton->activeSelf());
    EXPECT_TRUE(fetcher.canvasActive);
    // units() looks at the whole test, so one hide here and one show after cancelling are totals
    // that include start-up.
    EXPECT_EQ(units(engine::sdk::AdFormat::banner, engine::sdk::AdCall::hide).size(), 1u);
    fetcher.CancelMoreGames();
    EXPECT_FALSE(fetcher.AdsPanel->activeSelf());
    EXPECT_TRUE(fetcher.moreGamesButton->activeSelf());
    EXPECT_FALSE(fetcher.canvasActive);
    EXPECT_EQ(units(engine::sdk::AdFormat::banner, engine::sdk::AdCall::show).size(), 1u);
}

TEST_F(CrossPromotionTest, ASecondFetcherDestroysItselfAndFetchesNothing) {
    folder.write("list.json", R"([{"bundle_id": "com.maker.racer", "active": true}])");
    testing_support::PythonFolderServer server(folder.path());
    ServerIconAD& first = makeFetcher(server.url("/list.json"));
    ASSERT_TRUE(runUntil([&] { return first.adsFetched; }));
    // The first fetcher outlives scene changes, so a later scene that brings its own must have
    // that one give way.
    EXPECT_TRUE(first.gameObject().keptOnLoad());

    makeFetcher(server.url("/list.json"), 2, "LaterPromo");
    // Long enough for the later fetcher to be destroyed, and for a request to show in the log had
    // it sent one.
    runGameTime(3.0f);
    EXPECT_EQ(scene().find("LaterPromo"), nullptr);
    EXPECT_EQ(ServerIconAD::serverAdInstance(), &first);
    EXPECT_EQ(linesWith("GET " + server.url("/list.json")), 1u);
}

TEST_F(CrossPromotionTest, OfflineWaitsGrowToTenSecondsAndNothingIsAsked) {
    setOnline(false);
    ServerIconAD& fetcher = makeFetcher("http://127.0.0.1:9/list.json");
    // Each offline check waits waitTime seconds and then raises it by one: 1 + 2 + 3 = 6 s have
    // passed at 6.5 s, so the fourth wait is running.
    seconds(1.0f + 2.0f + 3.0f + 0.5f);
    EXPECT_EQ(fetcher.waitTime, 4);
    seconds(60.0f);
    // Uncapped, the waits from 1 to 10 s would end after 55 s and waitTime would reach 11 before
    // these 66.5 s are over.
    EXPECT_EQ(fetcher.waitTime, 10);
    EXPECT_EQ(linesWith("Web request"), 0u);
    EXPECT_FALSE(fetcher.adsFetched);
}

TEST_F(CrossPromotionTest, WithoutAWebAddressNothingIsFetchedOrOffered) {
    ServerIconAD& fetcher = makeFetcher("file:///etc/passwd");
    seconds(5.0f);
    EXPECT_FALSE(fetcher.adsFetched);
    EXPECT_FALSE(fetcher.moreGamesButton->activeSelf());
    // One line over five seconds shows that the refusal is final and not retried like a failed
    // download.
    EXPECT_EQ(linesWith("is not an http or https address; no promotion list is fetched"), 1u);
    EXPECT_EQ(linesWith("Web request"), 0u);
}

TEST_F(CrossPromotionTest, TheRunnersAddressReplacesTheContentsAndNoneFetchesNothing) {
    ServerIconAD& unset = makeFetcher("");
    EXPECT_FALSE(unset.moreGamesButton->activeSelf());
    EXPECT_EQ(linesWith("no fetchURL; no promotion list is fetched"), 1u);
    // A living fetcher would make the next one destroy itself, so this one goes first, and a frame
    // lets the destruction take effect.
    scene().destroy(unset.gameObject());
    frames(1);

    folder.write("list.json", R"([{"bundle_id": "com.maker.racer", "active": true}])");
    testing_support::PythonFolderServer server(folder.path());
    // Installed before the next fetcher is built, because the address is taken over during
    // start-up: fetchURL already holds it when makeFetcher returns.
    app.installService(
        std::make_unique<PromotionOverride>(PromotionOverride{server.url("/list.json")}));
    ServerIconAD& fetcher = makeFetcher("", 2, "LaterPromo");
    EXPECT_EQ(fetcher.fetchURL, server.url("/list.json"));
    ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));
    EXPECT_EQ(fetcher.fetchedAds.size(), 1u);
}

// Bad answers keep no record and are asked for again after a growing wait, never at once.
struct BadAnswer {
    // Becomes the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // Route on the hostile server; only the /list cases can recover later in the test.
    const char* path;
    const char* list;  // the body of /list
    // Text that at least one log line must contain.
    const char* logged;
};

class CrossPromotionBadAnswerTest : public CrossPromotionTest,
                                    public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(CrossPromotionBadAnswerTest, KeepsNothingAndBacksOff) {
    const BadAnswer& bad = GetParam();
    testing_support::HostileServer server;
    server.setList(bad.list);
    ServerIconAD& fetcher = makeFetcher(server.url(bad.path));
    // Waits for the log line as well as the request, since a request can reach the server before
    // the game has judged the answer.
    ASSERT_TRUE(runUntil([&] { return server.requests() >= 1 && linesWith("again in 2 s") == 1; }));
    EXPECT_GE(linesWith(bad.logged), 1u);
    EXPECT_FALSE(fetcher.adsFetched);
    EXPECT_TRUE(fetcher.fetchedAds.empty());
    // Waits of 2, 4 and 8 s: four asks in 14 s of game time, where retrying at once would make
    // hundreds.
    runGameTime(14.5f);
    // The fourth failure announces 16 s: the asks fall at roughly 0, 2, 6 and 14 s of game time,
    // and an answer still under way gets time to fail.
    ASSERT_TRUE(runUntil([&] { return linesWith("again in 16 s") == 1; }));
    EXPECT_LE(server.requests(), 5);
    EXPECT_FALSE(fetcher.adsFetched);

    // The server mends: the next ask keeps the list.
    server.setList(R"([{"bundle_id": "com.maker.racer", "active": true}])");
    // Wrapped in a string so that the text is compared and not two pointers. The other routes do
    // not serve the list, so mending it cannot help them.
    if (std::string(bad.path) == "/list") {
        // Outlasts the 16 s wait that is already running.
        runGameTime(16.5f);
        ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));
        EXPECT_EQ(fetcher.fetchedAds.size(), 1u);
    }
}

// Covers an error status, four unusable bodies from /list, a body past the size limit and an
// answer too slow for the time limits. CutShort lacks only its last bracket; OldSplitBait would
// yield an active record if it were split at braces.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrossPromotionBadAnswerTest,
    ::testing::Values(BadAnswer{"ServerError", "/error", "[]", "answered with status 500"},
                      BadAnswer{"NotAnArray", "/list", R"({"bundle_id": "a", "active": true})",
                                "not a JSON array of objects"},
                      BadAnswer{"ArrayOfNumbers", "/list", "[1, 2]", "not a JSON array of objects"},
                      BadAnswer{"CutShort", "/list", R"([{"bundle_id": "a", "active": true})",
                                "not a JSON array of objects"},
                      BadAnswer{"OldSplitBait", "/list", R"(}{"active": true}})",
                                "not a JSON array of objects"},
                      BadAnswer{"TooLarge", "/endless", "", "body too large"},
                      BadAnswer{"Drip", "/drip", "", "no complete answer in time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, HostileIconsStayHiddenWhileTheGameGoesOn) {
    testing_support::HostileServer server;
    std::string list = "[";
    // Only the last, /icon.png at index 7, may become ready; the other seven must fail without
    // disturbing it.
    const Strings icons = {"/giant.png", "/text.png", "/broken.png", "/drip",
                           "/huge",      "/loop",     "/error",      "/icon.png"};
    for (const std::string& icon : icons) {
        // The id takes the route's name up to the dot: /giant.png gives com.makergiant. For /drip,
        // find returns npos, and npos - 1 still exceeds the rest of the string, so substr takes
        // all of drip.
        list += R"({"bundle_id": "com.maker)" + icon.substr(1, icon.find('.') - 1) +
                R"(", "active": true, "image_link": ")" + server.url(icon) + "\"},";
    }
    list +=
        R"({"bundle_id": "com.maker.local", "active": true, "image_link": "file:///etc/passwd"}])";
    server.setList(list);
    // The extra placement is for the local-file record, so all nine records are kept.
    ServerIconAD& fetcher = makeFetcher(server.url("/list"), static_cast<int>(icons.size()) + 1);
    ASSERT_TRUE(runUntil([&] { return fetcher.adsFetched; }));
    ASSERT_EQ(fetcher.fetchedAds.size(), icons.size() + 1);
    IconAdSlot& good = slot("Promo/AdsPanel/icon" + std::to_string(icons.size() - 1));
    ASSERT_TRUE(runUntil([&] { return good.showingAd; }));
    // Slow routes fail only at their time limit, so the results are final once no request is
    // running.
    ASSERT_TRUE(runUntil([&] { return app.require<engine::sdk::Platform>().web().busy() == 0; }));
    runGameTime(3.0f);
    // Stops before the last record, the local file, which is checked separately below.
    for (std::size_t index = 0; index + 1 < fetcher.fetchedAds.size(); ++index) {
        const IconAd& ad = fetcher.fetchedAds[index];
        EXPECT_EQ(ad.ready, index == icons.size() - 1) << ad.bundle_id;
        EXPECT_FALSE(slot("Promo/AdsPanel/icon" + std::to_string(index)).showingAd && !ad.ready)
            << ad.bundle_id;
    }
    EXPECT_FALSE(fetcher.fetchedAds.back().ready);
    EXPECT_EQ(linesWith("has no http or https address; it is not downloaded"), 1u);
    // One line for each of the seven bad pictures. The local file is refused before any request
    // and has its own message.
    EXPECT_EQ(linesWith("not downloaded: "), icons.size() - 1);
    // One ask for the list and one for each of eight icons make 9; the rest is headroom.
    EXPECT_LE(server.requests(), 20) << "an icon that fails is never asked for again";
}

}  // namespace
