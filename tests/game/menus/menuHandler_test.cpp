/*
 * Walks the main menu at build index 0 through its consent dialogs, the start of the ads, the exit
 * popup, the more-games panel and the control choice, up to the shirt shop at index 1. The store
 * keeps its values between screen calls within a test, so loading index 0 again stands for the
 * next start of the game. Ads begin only once consent is stored, and the simulated SDK logs its
 * calls for the tests to count. Tests about the menu itself accept consent first, because the
 * dialog hides the play box until it is answered.
 */
#include <gmock/gmock.h>

#include "engine/device/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/menus/menuHandler.h"
#include "game/services/AdService.h"
#include "game/services/ServerIconAD.h"
#include "tests/game/menus/menus_fixture.h"

using game::AdService;
using game::menuHandler;

namespace menus_test {
namespace {

using Call = engine::sdk::AdCall;
using Format = engine::sdk::AdFormat;

// Counts the banner show calls in the simulated SDK's log. A record adds one only if both its
// format and its call match, so other ad formats and other banner calls are left out.
int bannerShows(engine::sdk::Platform& platform) {
    int shows = 0;
    for (const auto& record : platform.simulatedAds().calls()) {
        shows += record.format == Format::banner && record.call == Call::show ? 1 : 0;
    }
    return shows;
}

TEST_F(MenusTest, FirstStartAsksForConsentAndTheBannerCallFindsNoAds) {
    screen(0);
    EXPECT_TRUE(shown("Canvas/privacyBox"));
    EXPECT_FALSE(shown("Canvas/playBox"));
    EXPECT_TRUE(handler<menuHandler>().IsPrivacyHidden);
    // Twice the 0.5 s the simulated SDK needs to initialise, so a start made without consent would
    // be visible by now.
    seconds(1.0);
    EXPECT_EQ(platform().simulatedAds().initializeCount(), 0);
    EXPECT_FALSE(AdService::instance()->initialized);
    EXPECT_EQ(bannerShows(platform()), 0);
    const auto& display = app().require<engine::DisplaySettings>();
    // The display settings are applied when the menu starts, whether or not consent has been
    // given.
    EXPECT_EQ(display.sleepTimeout, engine::DisplaySettings::neverSleep);
    EXPECT_EQ(display.qualityLevel(), 2);
    EXPECT_EQ(display.orientation, engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(MenusTest, AcceptStoresConsentShowsTheBannerAndTheNextStartSkipsTheDialog) {
    screen(0);
    EXPECT_TRUE(press("Canvas/privacyBox/acceptButton"));
    EXPECT_EQ(key("ConsentSet"), 1);
    EXPECT_EQ(key("Privacy"), 2);
    EXPECT_TRUE(shown("Canvas/playBox"));
    EXPECT_FALSE(handler<menuHandler>().IsPrivacyHidden);
    // The simulated SDK completes its initialisation 0.5 s after the call.
    seconds(1.0);
    EXPECT_TRUE(AdService::instance()->initialized);
    EXPECT_EQ(platform().simulatedAds().initializeCount(), 1);

    screen(0);
    EXPECT_FALSE(shown("Canvas/privacyBox"));
    EXPECT_TRUE(shown("Canvas/playBox"));
    // Already initialised: the service makes no second SDK call, and the banner shows.
    seconds(1.0);
    // At least one, since the test does not fix how often the banner is shown again.
    EXPECT_GE(bannerShows(platform()), 1);
}

TEST_F(MenusTest, DeclineStoresNothingAndTheDialogReturns) {
    screen(0);
    EXPECT_TRUE(press("Canvas/privacyBox/declineButton"));
    EXPECT_TRUE(shown("Canvas/playBox"));
    // A key that was never stored reads as 0, so both zeros mean that declining wrote nothing.
    EXPECT_EQ(key("ConsentSet"), 0);
    EXPECT_EQ(key("Privacy"), 0);
    screen(0);
    EXPECT_TRUE(shown("Canvas/privacyBox"));
    EXPECT_EQ(platform().simulatedAds().initializeCount(), 0);
}

TEST_F(MenusTest, SecondConsentDialogStoresConsentOnlyForAYes) {
    for (const auto& [button, consent] :
         {std::pair{"personalisedButton", 1}, std::pair{"generalButton", 0}}) {
        SCOPED_TRACE(button);
        // Both passes share one store, so without this reset the 1 left by the first button would
        // still be there when the second is checked.
        store().setInt("ConsentSet", 0);
        screen(0);
        // The test opens this dialog by hand, because loading the menu brings up the first dialog
        // instead.
        at("Canvas/newPrivacy").setActive(true);
        EXPECT_TRUE(press(std::string("Canvas/newPrivacy/") + button));
        EXPECT_EQ(key("ConsentSet"), consent);
        EXPECT_EQ(key("Privacy"), 2);
        EXPECT_FALSE(shown("Canvas/newPrivacy"));
        EXPECT_TRUE(shown("Canvas/playBox"));
    }
}

TEST_F(MenusTest, BackKeyOpensTheExitPopupOnlyFromTheMainPanel) {
    acceptConsent();
    auto& input = app().require<engine::Input>();
    EXPECT_TRUE(press("Canvas/playBox/settingsButton"));
    // The key stays down until the release further on. Back does nothing while the settings are
    // open, and once they close, the next frame finds the key still held and opens the exit popup
    // without a second press.
    input.pressKey(engine::KeyCode::Escape);
    frames(2);
    EXPECT_FALSE(shown("Canvas/exitBox"));
    EXPECT_TRUE(shown("Canvas/soundSetting"));
    EXPECT_TRUE(press("Canvas/soundSetting/closeButton"));
    frames(1);
    EXPECT_TRUE(shown("Canvas/exitBox"));
    EXPECT_FALSE(shown("Canvas/playBox"));
    // Released before the popup is answered, as a key still held would open it again on a
    // following frame.
    input.releaseKey(engine::KeyCode::Escape);
    EXPECT_TRUE(press("Canvas/exitBox/noButton"));
    EXPECT_TRUE(shown("Canvas/playBox"));
    EXPECT_FALSE(app().quitRequested());
    EXPECT_TRUE(press("Canvas/playBox/exitButton"));
    EXPECT_TRUE(press("Canvas/exitBox/yesButton"));
    EXPECT_TRUE(app().quitRequested());
}

// The more-games panel is one dialog among the screen's: it does not open over a dialog of the
// screen, it closes for one the screen raises while it is open (a second finger in the same
// frame), and the back key leaves it on top. Before, it showed over the exit, controls and
// no-video dialogs, and back opened the exit popup under it.
TEST_F(MenusTest, TheMoreGamesPanelOpensOnlyWhenNoOtherDialogIsUp) {
    acceptConsent();
    // This one reference serves across all the screen loads below, so the test relies on the
    // instance outliving a scene change.
    game::ServerIconAD& fetcher = *game::ServerIconAD::serverAdInstance();
    // As a fetch would have kept it: one promoted app.
    game::IconAd promoted;
    promoted.bundle_id = "com.maker.racer";
    promoted.active = true;
    fetcher.fetchedAds.push_back(promoted);
    // Calls the operation directly instead of clicking its button, so a refusal comes from the
    // panel's own check for open dialogs.
    const auto moreGames = [&] { app().runAsFrameWork([&] { fetcher.MoreGamesClicked(); }); };
    // One dialog to test against: the screen to load, the button that opens it, its path and the
    // button that closes it.
    struct Case {
        int screen;
        const char* opens;
        const char* dialog;
        const char* closes;
    };
    const Case cases[] = {
        {0, "Canvas/playBox/exitButton", "Canvas/exitBox", "Canvas/exitBox/noButton"},
        {0, "Canvas/playBox/settingsButton", "Canvas/soundSetting",
         "Canvas/soundSetting/closeButton"},
        {0, "Canvas/playBox/privacyButton", "Canvas/privacyBox", "Canvas/privacyBox/declineButton"},
        {1, "Canvas/videoButton", "Canvas/internetMsg", "Canvas/internetMsg/closeButton"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.dialog);
        screen(item.screen);
        // These steps assert because the checks after them mean nothing unless the dialog is
        // really up.
        ASSERT_TRUE(press(item.opens));
        ASSERT_TRUE(shown(item.dialog));
        moreGames();
        EXPECT_FALSE(shown("ServerIconAD/AdsPanel"));
        // The flag has to agree with what is on screen: a refused panel must not count as open.
        EXPECT_FALSE(fetcher.canvasActive);
        ASSERT_TRUE(press(item.closes));
        // The same call now succeeds, which shows that the open dialog was the reason for the
        // refusal.
        moreGames();
        EXPECT_TRUE(shown("ServerIconAD/AdsPanel")) << "with the dialog closed, it opens";
        // Closes the panel before the next case, which expects to find it hidden.
        fetcher.CancelMoreGames();
    }
    screen(0);
    moreGames();
    auto& input = app().require<engine::Input>();
    input.pressKey(engine::KeyCode::Escape);
    // Several frames with the key held give the back handling more than one chance to react
    // wrongly.
    frames(3);
    input.releaseKey(engine::KeyCode::Escape);
    EXPECT_TRUE(shown("ServerIconAD/AdsPanel"));
    EXPECT_FALSE(shown("Canvas/exitBox")) << "back opened the exit popup under the panel";
    // With the panel gone, the same key opens the exit popup again, so back was only held off and
    // not switched off.
    fetcher.CancelMoreGames();
    input.pressKey(engine::KeyCode::Escape);
    frames(1);
    EXPECT_TRUE(shown("Canvas/exitBox"));
    input.releaseKey(engine::KeyCode::Escape);
    ASSERT_TRUE(press("Canvas/exitBox/noButton"));

    // Two fingers in one frame, the more-games button's first: the exit popup it let open under
    // the panel is answered first, and the panel makes way.
    moreGames();
    ASSERT_TRUE(press("Canvas/playBox/exitButton"));
    // The panel gives way during a frame, not at the press itself, so one has to run before the
    // result is read.
    frames(1);
    EXPECT_TRUE(shown("Canvas/exitBox"));
    EXPECT_FALSE(shown("ServerIconAD/AdsPanel"));
    EXPECT_FALSE(fetcher.canvasActive);
    EXPECT_TRUE(shown("ServerIconAD/moreGamesButton"));
}

TEST_F(MenusTest, ControlSchemeHighlightFollowsTheChoiceAndOddNumbersAreRefused) {
    // Set before the menu loads, so the settings first open with scheme 3 highlighted.
    state().controlerNumber = 3;
    acceptConsent();
    // Uses shown, so it is also false for every scheme while the settings panel is hidden; the
    // panel must be open when a highlight is checked.
    const auto highlight = [&](int scheme) {
        return shown("Canvas/soundSetting/scheme" + std::to_string(scheme) + "/highlight");
    };
    EXPECT_TRUE(press("Canvas/playBox/settingsButton"));
    EXPECT_TRUE(highlight(3));
    EXPECT_FALSE(highlight(1));
    EXPECT_TRUE(press("Canvas/soundSetting/scheme2"));
    EXPECT_EQ(state().controlerNumber, 2);
    // The choice is the steering the levels use (it only moved the highlight).
    EXPECT_EQ(app().service<engine::VehicleSettings>().mobileControl,
              engine::MobileControl::SteeringWheel);
    EXPECT_FALSE(shown("Canvas/soundSetting"));
    // Choosing a scheme closed the settings, so the panel is opened again to read where the
    // highlight went.
    at("Canvas/soundSetting").setActive(true);
    EXPECT_TRUE(highlight(2));
    EXPECT_FALSE(highlight(3));
    // No scheme has the number 7, so the stored number, the steering and the highlight must all
    // keep the earlier choice of 2.
    app().runAsFrameWork([&] { handler<menuHandler>().settingFalse(7); });
    EXPECT_EQ(state().controlerNumber, 2);
    EXPECT_EQ(app().service<engine::VehicleSettings>().mobileControl,
              engine::MobileControl::SteeringWheel);
    EXPECT_TRUE(highlight(2));
}

TEST_F(MenusTest, PolicyPageOpensThroughTheLinkOpenerAndPlayOpensTheShirtShop) {
    screen(0);
    EXPECT_TRUE(press("Canvas/privacyBox/policyButton"));
    // Matches the whole list, so a second opened page would fail as well as a wrong address.
    EXPECT_THAT(platform().recordedLinks()->opened(),
                testing::ElementsAre(handler<menuHandler>().privacyPolicyLink));
    EXPECT_TRUE(press("Canvas/privacyBox/acceptButton"));
    EXPECT_TRUE(press("Canvas/playBox/privacyButton"));
    // The dialog can be opened again from the menu after consent, and accepting once more returns
    // to the play box.
    EXPECT_TRUE(shown("Canvas/privacyBox"));
    EXPECT_TRUE(press("Canvas/privacyBox/acceptButton"));
    // Counted after the dialog presses, so that the one extra click belongs to the play button
    // alone.
    const size_t before = clicks();
    EXPECT_TRUE(press("Canvas/playBox/playButton"));
    EXPECT_EQ(shownScreen(), 1);
    EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
}  // namespace menus_test
