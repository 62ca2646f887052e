#include "game/menus/modeHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/bumperKickMode.h"
#include "tests/game/menus/menus_fixture.h"

using game::modeHandler;

namespace menus_test {
namespace {

TEST_F(MenusTest, ModePlayWithoutAModeDoesNothing) {
    screen(3);
    EXPECT_TRUE(press("Canvas/playButton"));
    seconds(0.5);
    EXPECT_EQ(shownScreen(), 3);
}

TEST_F(MenusTest, EachModeSetsOneFlagAndLoadsItsScreen) {
    struct Case {
        std::string button;
        int loads;
        bool loadingPanel;
    };
    const std::vector<Case> cases = {
        {"campaignButton", 5, false}, {"footballButton", 4, false}, {"freeModeButton", 6, true}};
    for (size_t mode = 0; mode < cases.size(); ++mode) {
        const Case& c = cases[mode];
        SCOPED_TRACE(c.button);
        screen(3);
        EXPECT_TRUE(press("Canvas/modes/" + c.button));
        EXPECT_EQ(state().carrierMode, mode == 0);
        EXPECT_EQ(state().rocketLeagueMode, mode == 1);
        EXPECT_EQ(state().freeMode, mode == 2);
        auto& modes = handler<modeHandler>();
        for (size_t image = 0; image < modes.btnImages.size(); ++image) {
            EXPECT_EQ(modes.btnImages[image]->sprite,
                      image == mode ? modes.btnPressedImages[image] : modes.btnSmipleImages[image]);
        }
        EXPECT_TRUE(press("Canvas/playButton"));
        EXPECT_EQ(shown("Canvas/loadingPanel"), c.loadingPanel);
        seconds(0.2);
        EXPECT_EQ(shownScreen(), c.loads);
    }
    EXPECT_EQ(key("freeModeCurrentLevel"), 1);
    EXPECT_EQ(key("freeModeLevel"), 1);
}

// Two fingers in one frame, play and another mode: the screen the first chose still loads, in
// its own mode (the football screen once opened in free mode, and free mode's load built a
// campaign level never chosen; both read keys never stored and ended the run). A mode pressed
// after play, before the next screen shows, changes nothing either.
TEST_F(MenusTest, AModeChoiceAfterPlayChangesNothing) {
    struct Case {
        std::string chosen;
        std::string alsoPressed;
        int loads;
        int mode;  // 0 campaign, 1 football, 2 free
    };
    const std::vector<Case> cases = {{"freeModeButton", "campaignButton", 6, 2},
                                     {"freeModeButton", "footballButton", 6, 2},
                                     {"footballButton", "freeModeButton", 4, 1},
                                     {"campaignButton", "footballButton", 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen + " then play and " + c.alsoPressed);
        screen(3);
        EXPECT_TRUE(press("Canvas/modes/" + c.chosen));
        app().runAsFrameWork([&] {
            EXPECT_TRUE(at("Canvas/playButton").getComponent<engine::Button>()->click());
            at("Canvas/modes/" + c.alsoPressed).getComponent<engine::Button>()->click();
        });
        EXPECT_EQ(state().carrierMode, c.mode == 0);
        EXPECT_EQ(state().rocketLeagueMode, c.mode == 1);
        EXPECT_EQ(state().freeMode, c.mode == 2);
        seconds(0.2);
        EXPECT_EQ(shownScreen(), c.loads);
    }
}

TEST_F(MenusTest, ModePopupStoresTheDifficultyAndRefusesOneOutsideTheTable) {
    screen(3);
    app().runAsFrameWork([&] { handler<modeHandler>().selectModeType(7); });
    EXPECT_EQ(key("rocketModeCurrentLevel"), 0);
    EXPECT_FALSE(handler<modeHandler>().loading);
    at("Canvas/popup").setActive(true);
    EXPECT_TRUE(press("Canvas/popup/hardButton"));
    EXPECT_EQ(key("rocketModeCurrentLevel"), 3);
    EXPECT_EQ(key("rocketModeLevel"), 3);
    // Loading: the popup no longer closes.
    EXPECT_TRUE(press("Canvas/popup/crossButton"));
    EXPECT_TRUE(shown("Canvas/popup"));
    seconds(0.2);
    EXPECT_EQ(shownScreen(), 5);
}

// Play without a choice plays the difficulty the screen shows chosen: the last one played. Before,
// it played difficulty 1 under the highlight of another.
TEST_F(MenusTest, FootballScreenPlaysTheHighlightedDifficultyWithoutAChoice) {
    store().setInt("rocketModeCurrentLevel", 3);
    state().rocketLeagueMode = true;
    screen(4);
    EXPECT_TRUE(shown("Canvas/difficulties/difficulty3/highlight"));
    EXPECT_FALSE(shown("Canvas/difficulties/difficulty1/highlight"));
    EXPECT_TRUE(press("Canvas/playButton"));
    EXPECT_EQ(key("rocketModeCurrentLevel"), 3);
    EXPECT_EQ(key("rocketModeLevel"), 3);
    EXPECT_TRUE(shown("Canvas/loadingPanel"));
    seconds(0.2);
    EXPECT_EQ(shownScreen(), 6);
}

TEST_F(MenusTest, FootballDifficultyChoiceMovesTheHighlightAndBackReturns) {
    screen(4);
    EXPECT_TRUE(shown("Canvas/difficulties/difficulty1/highlight"));
    EXPECT_TRUE(press("Canvas/difficulties/difficulty2"));
    EXPECT_TRUE(shown("Canvas/difficulties/difficulty2/highlight"));
    EXPECT_FALSE(shown("Canvas/difficulties/difficulty1/highlight"));
    app().runAsFrameWork([&] { handler<game::bumperKickMode>().SelectDifficulty(4); });
    EXPECT_EQ(handler<game::bumperKickMode>().diffType, 2);
    EXPECT_TRUE(press("Canvas/backButton"));
    EXPECT_EQ(shownScreen(), 3);
}

}  // namespace
}  // namespace menus_test
