/*
 * Runs a whole play session against a local web server and checks what reaches the window's screen
 * layout. The session loads the menu scene and runs frames until both icons are downloaded, then
 * the consent box is accepted and the panel opened, and layoutScreen is searched for items that
 * carry pixels.
 */
#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "apps/desktop/ui_screen.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "engine/ui/Button.h"
#include "game/services/IconAdSlot.h"
#include "game/services/ServerIconAD.h"
#include "tests/support/web_fixtures.h"

namespace desktop_test {
namespace {

// The more-games panel of the shipped main menu, fed by a local promotion server: once open,
// the window's screen holds each downloaded icon as a picture in its slot.
TEST(PromotionScreen, TheOpenPanelDrawsTheDownloadedIconsInTheirSlots) {
    testing_support::TempFolder site;
    site.write("icons/racer.png", testing_support::makePng(64, 64));
    site.write("icons/puzzle.png", testing_support::makePng(32, 16));
    testing_support::PythonFolderServer server(site.path());
    // Written after the server has started, because the image links need its address.
    site.write("list.json", R"([
        {"bundle_id": "com.maker.racer", "active": true,
         "image_link": ")" + server.url("/icons/racer.png") +
                                R"("},
        {"bundle_id": "com.maker.puzzle", "active": true,
         "image_link": ")" + server.url("/icons/puzzle.png") +
                                R"("}])");

    // A new data folder makes this a first start, hence the consent step below. It is declared
    // before the session, so it is destroyed after it.
    engine::TemporaryFolder data;
    play::SessionOptions options;
    options.dataDir = data.path();
    options.promoUrl = server.url("/list.json");
    std::ostringstream transcript;
    play::Session session(options, transcript);
    session.loadScene(0);
    game::ServerIconAD* fetcher = game::ServerIconAD::serverAdInstance();
    ASSERT_NE(fetcher, nullptr);
    // Real time, not session time, limits the wait, so a failed download ends in a failed check
    // after 15 seconds instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    const auto ready = [&] {
        // The size is tested before the elements, so the indexing stays in range while the list is
        // still empty.
        return fetcher->adsFetched && fetcher->fetchedAds.size() == 2 &&
               fetcher->fetchedAds[0].ready && fetcher->fetchedAds[1].ready;
    };
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
        session.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ready());
    // A first start asks for consent: the panel opens once no other dialog is up.
    engine::GameObject* accept = session.app().scene().find("Canvas/privacyBox/acceptButton");
    ASSERT_NE(accept, nullptr);
    session.app().runAsFrameWork([&] { accept->getComponent<engine::Button>()->click(); });
    session.app().runAsFrameWork([&] { fetcher->MoreGamesClicked(); });
    // Session time for the click to take effect before the panel and the layout are read.
    session.seconds(2.0);

    EXPECT_TRUE(fetcher->AdsPanel->activeInHierarchy());
    std::vector<glm::vec2> sizes;
    for (const desktop::ScreenItem& item :
         desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f})) {
        if (item.pixels) {
            EXPECT_EQ(item.kind, desktop::ScreenItem::Kind::Button) << "a tappable picture";
            sizes.emplace_back(static_cast<float>(item.pixels->width),
                               static_cast<float>(item.pixels->height));
            EXPECT_GT(item.max.x - item.min.x, 100.0f) << "drawn at the slot's size";
        }
    }
    // These are the sizes of the source images in list order, so the pixels arrive unscaled even
    // though each slot is over 100 wide.
    EXPECT_EQ(sizes, (std::vector<glm::vec2>{{64.0f, 64.0f}, {32.0f, 16.0f}}));
}

}  // namespace
}  // namespace desktop_test
