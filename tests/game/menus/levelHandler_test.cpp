/*
 * Checks the level selection screen at build index 5: locks, highlight, play, paging, the advance
 * after a win and the privacy dialog. The key Level holds the highest unlocked level and
 * currentLevel the one to play; loading the screen reads both, so the tests store them before
 * calling screen. The levels are spread over pages of which one is visible at a time, so locks and
 * highlights are read with on, which looks at an object's own flag, and not with shown, which is
 * false on a hidden page.
 */
#include "game/menus/levelHandler.h"
#include "tests/game/menus/menus_fixture.h"

using game::levelHandler;

namespace menus_test {
namespace {

// Builds a level's object path, with five levels to a page: level 5 gives (5 - 1) / 5 = page 0,
// level 6 gives page 1 and level 15 gives page 2.
std::string level(int n) {
    return "Canvas/levelSelection/pages/page" + std::to_string((n - 1) / 5) + "/level" +
           std::to_string(n);
}

TEST_F(MenusTest, FirstVisitUnlocksLevelOneAndPlaysIt) {
    screen(5);
    EXPECT_EQ(key("Level"), 1);
    EXPECT_EQ(key("currentLevel"), 1);
    EXPECT_FALSE(on(level(1) + "/lock"));
    EXPECT_TRUE(on(level(2) + "/lock"));
    EXPECT_TRUE(on(level(1) + "/highlight"));
    EXPECT_FALSE(group("Canvas/levelSelection/leftBtn").interactable);
    EXPECT_TRUE(press("Canvas/levelSelection/playButton"));
    EXPECT_TRUE(shown("Canvas/loadingPanel"));
    EXPECT_FALSE(shown("Canvas/levelSelection"));
    // One frame into loading the bar has already passed 0.1, and the next screen arrives within
    // the following 0.2 s.
    frames(1);
    auto& bar = *at("Canvas/loadingPanel/progressBar").getComponent<engine::Slider>();
    EXPECT_GT(bar.value(), 0.1f);
    seconds(0.2);
    EXPECT_EQ(shownScreen(), 6);
}

TEST_F(MenusTest, LocksFollowTheStoredLevelAndALockedLevelCannotBePlayed) {
    store().setInt("Level", 3);
    store().setInt("currentLevel", 2);
    screen(5);
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(on(level(n) + "/lock"), n > 3) << n;
        EXPECT_EQ(on(level(n) + "/highlight"), n == 2) << n;
    }
    // A locked level can still be selected, which moves the highlight. Only play refuses it: no
    // click sound, no loading, and currentLevel keeps its 2.
    EXPECT_TRUE(press(level(4)));
    EXPECT_TRUE(on(level(4) + "/highlight"));
    EXPECT_FALSE(on(level(2) + "/highlight"));
    const size_t before = clicks();
    EXPECT_TRUE(press("Canvas/levelSelection/playButton"));
    EXPECT_EQ(clicks(), before);
    EXPECT_TRUE(shown("Canvas/levelSelection"));
    EXPECT_EQ(key("currentLevel"), 2);
    // Longer than the 0.2 s in which a real load completes, so a load that had started would show
    // here.
    seconds(0.5);
    EXPECT_EQ(shownScreen(), 5);
}

TEST_F(MenusTest, AWinLeftWithoutNextAdvancesTheLevelOnceButNotFromTen) {
    struct Case {
        // A nextPressed of 2 means the next button was used after the win, and 1 that it was not.
        // For example, {15, 3, 1, 4} moves from level 3 to 4, while {15, 3, 2, 3} stays at 3.
        int unlocked, current, nextPressed, expected;
    };
    // The last level has no next one to offer. A football or free-mode win sets the flag too;
    // with the highest unlocked level current, advancing would select a locked level whose play
    // button does nothing (a new player's first campaign visit after a football win).
    for (const Case& c : {Case{15, 3, 1, 4}, Case{15, 10, 1, 10}, Case{15, 3, 2, 3},
                          Case{15, 15, 1, 15}, Case{3, 3, 1, 3}, Case{1, 1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " " << c.current);
        store().setInt("Level", c.unlocked);
        store().setInt("currentLevel", c.current);
        store().setInt("levelPassed", 2);
        store().setInt("nextPressed", c.nextPressed);
        screen(5);
        EXPECT_EQ(key("currentLevel"), c.expected);
        EXPECT_EQ(handler<levelHandler>().selectedLevel, c.expected);
        // Handling the win puts both flags back to 1. When next was pressed, they are left at 2
        // and the level does not move.
        EXPECT_EQ(key("levelPassed"), c.nextPressed == 2 ? 2 : 1);
        EXPECT_EQ(key("nextPressed"), c.nextPressed == 2 ? 2 : 1);
        // A second load must not advance again: with the flags back at 1, level 4 stays 4 and does
        // not become 5.
        screen(5);
        EXPECT_EQ(key("currentLevel"), c.expected);
    }
}

TEST_F(MenusTest, StoredLevelsBeyondTheScreenReadNoLockOrHighlightOutside) {
    // 40 is past the 15 levels on the screen, so the selection is held at 15 and every lock is
    // open.
    store().setInt("Level", 40);
    store().setInt("currentLevel", 40);
    screen(5);
    EXPECT_EQ(handler<levelHandler>().selectedLevel, 15);
    for (int n = 1; n <= 15; ++n) {
        EXPECT_FALSE(on(level(n) + "/lock")) << n;
    }
    EXPECT_TRUE(on(level(15) + "/highlight"));
    // No button exists for level 16, so the call is made directly; the selection must stay at 15.
    app().runAsFrameWork([&] { handler<levelHandler>().selectLevel(16); });
    EXPECT_EQ(handler<levelHandler>().selectedLevel, 15);
}

TEST_F(MenusTest, PageArrowsIgnorePressesForASecondAndStopAtTheEnds) {
    screen(5);
    const std::string page = "Canvas/levelSelection/pages/page";
    const std::string right = "Canvas/levelSelection/rightBtn";
    const std::string left = "Canvas/levelSelection/leftBtn";
    // The disabled arrow refuses, and the step itself refuses the page before the first.
    EXPECT_FALSE(press(left));
    app().runAsFrameWork([&] { handler<levelHandler>().left(); });
    EXPECT_EQ(handler<levelHandler>().rightCounter, 0);

    EXPECT_TRUE(press(right));
    EXPECT_TRUE(shown(page + "1"));
    EXPECT_FALSE(shown(page + "0"));
    EXPECT_TRUE(group(left).interactable);
    // At 0.9 s the button takes the click but the page stays at 1; at 1.1 s the next press turns
    // to page 2.
    seconds(0.9);
    EXPECT_TRUE(press(right));
    EXPECT_EQ(handler<levelHandler>().rightCounter, 1);
    seconds(0.2);
    EXPECT_TRUE(press(right));
    EXPECT_TRUE(shown(page + "2"));
    EXPECT_FALSE(group(right).interactable);
    EXPECT_TRUE(handler<levelHandler>().btnRCheck);
    // Waits out the pause after the last step, so that the refusal below comes from the disabled
    // arrow and the left press is free to work.
    seconds(1.1);
    EXPECT_FALSE(press(right));
    EXPECT_TRUE(press(left));
    EXPECT_TRUE(shown(page + "1"));
    EXPECT_TRUE(group(right).interactable);
}

TEST_F(MenusTest, LevelScreenPrivacyDialogAndBack) {
    screen(5);
    EXPECT_TRUE(press("Canvas/levelSelection/privacyButton"));
    EXPECT_TRUE(shown("Canvas/privacyBox"));
    EXPECT_TRUE(press("Canvas/privacyBox/policyButton"));
    EXPECT_FALSE(shown("Canvas/privacyBox"));
    // The session records opened links, so the test can count exactly one.
    EXPECT_EQ(platform().recordedLinks()->opened().size(), 1u);
    EXPECT_TRUE(press("Canvas/levelSelection/privacyButton"));
    EXPECT_TRUE(press("Canvas/privacyBox/acceptButton"));
    EXPECT_EQ(key("Privacy"), 2);
    EXPECT_TRUE(press("Canvas/levelSelection/backButton"));
    EXPECT_EQ(shownScreen(), 3);
}

}  // namespace
}  // namespace menus_test
