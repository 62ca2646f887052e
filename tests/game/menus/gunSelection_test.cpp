/*
 * Walks the board selection screen by pressing its buttons and checks coins, locks, purchases and
 * the final choice. A paid board's key holds 1 while it is for sale and 2 once bought; the screen
 * settles these keys and the coins as it loads, so the tests write the store before calling
 * screen. The left arrow raises rightCounter, the index of the board on show, and choosing a board
 * puts that index plus one in gunNum. An arrow step takes time, which is why the tests wait before
 * they use the next board.
 */
#include "game/menus/gunSelection.h"
#include "engine/anim/Animator.h"
#include "tests/game/menus/menus_fixture.h"

using game::gunSelection;

namespace menus_test {
namespace {

// Build index of the board screen. The tests also rely on its neighbours: 6 is where back leads,
// and 8 does not exist.
constexpr int boards = 7;

TEST_F(MenusTest, AFirstVisitWithNoCoinsGivesAHundredAndLocksBothPaidBoards) {
    screen(boards);
    EXPECT_EQ(key("coinsCounter"), 100);
    EXPECT_EQ(key("gunNumber1"), 1);
    EXPECT_EQ(key("gunNumber2"), 1);
    EXPECT_EQ(label("Canvas/coins/coinsText"), "100");
    // The right arrow steps towards board 0, which is already on show, so it starts disabled.
    EXPECT_FALSE(group("Canvas/rightBtn").interactable);
    EXPECT_FALSE(shown("Canvas/unlockButton"));
    // Board 0 is free: chosen at once; the next build index does not exist, so the screen stays.
    EXPECT_TRUE(press("Canvas/selectButton"));
    EXPECT_EQ(state().gunNum, 1);
    const auto& events = at("Showroom/board0/rider").getComponent<engine::Animator>()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "win");
    EXPECT_EQ(app().require<engine::AudioSystem>().countPlays("cheer"), 1u);
    seconds(2.1);
    EXPECT_EQ(shownScreen(), boards);
    EXPECT_TRUE(app().log().contains("no scene with build index 8"));
}

TEST_F(MenusTest, BoardOneCostsFiveHundredAndShortCoinsWarnForTwoSeconds) {
    // The exact price and one coin less: 500 buys the board and leaves 0, while 499 buys nothing
    // and stays 499.
    for (const int coins : {500, 499}) {
        SCOPED_TRACE(coins);
        store().setInt("coinsCounter", coins);
        store().setInt("gunNumber1", 1);
        screen(boards);
        EXPECT_TRUE(press("Canvas/leftBtn"));
        EXPECT_TRUE(shown("Showroom/board1"));
        EXPECT_FALSE(shown("Showroom/board0"));
        // Waits for the arrow step to finish; the unlock button is checked only after that.
        seconds(0.6);
        EXPECT_TRUE(shown("Canvas/unlockButton"));
        EXPECT_TRUE(shown("Canvas/gunLock"));
        const size_t before = clicks();
        EXPECT_TRUE(press("Canvas/selectButton"));  // locked: only the click
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(handler<gunSelection>().selected);
        // The click is accepted in both cases. Whether the coins are enough is decided behind the
        // button, so the outcome shows in the store and the messages.
        EXPECT_TRUE(press("Canvas/unlockButton"));
        if (coins == 500) {
            EXPECT_EQ(key("coinsCounter"), 0);
            EXPECT_EQ(key("gunNumber1"), 2);
            EXPECT_TRUE(shown("Canvas/purchased"));
            EXPECT_FALSE(shown("Canvas/unlockButton"));
            EXPECT_FALSE(shown("Canvas/gunLock"));
        } else {
            EXPECT_EQ(key("coinsCounter"), 499);
            EXPECT_TRUE(shown("Canvas/warning1"));
        }
        // 1.9 s and then 0.2 s more bracket the two-second life of the message: still up at 1.9,
        // gone at 2.1.
        seconds(1.9);
        EXPECT_EQ(shown("Canvas/warning1"), coins == 499);
        seconds(0.2);
        EXPECT_FALSE(shown("Canvas/warning1"));
        EXPECT_FALSE(shown("Canvas/purchased"));
    }
}

// A bought board stays bought, and a board never stored is for sale, whatever the coins. Before,
// every visit with 0 coins locked the bought boards again (the 500 coins spent on one were lost),
// and a first visit with coins left the paid boards neither for sale nor choosable.
TEST_F(MenusTest, BoughtBoardsStayBoughtAndUnstoredOnesAreForSale) {
    struct Case {
        int coins, stored1, stored2, coinsAfter, board1, board2;
    };
    // In the first case 0 coins become 100 and both bought boards stay at 2. In the last, 600
    // coins are left alone, board 1 stays bought and the 0 of board 2 becomes 1, for sale.
    for (const Case& c : {Case{0, 2, 2, 100, 2, 2}, Case{0, 2, 1, 100, 2, 1},
                          Case{600, 0, 0, 600, 1, 1}, Case{600, 2, 0, 600, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.coins << " " << c.stored1 << " " << c.stored2);
        store().setInt("coinsCounter", c.coins);
        store().setInt("gunNumber1", c.stored1);
        store().setInt("gunNumber2", c.stored2);
        screen(boards);
        EXPECT_EQ(key("coinsCounter"), c.coinsAfter);
        EXPECT_EQ(key("gunNumber1"), c.board1);
        EXPECT_EQ(key("gunNumber2"), c.board2);
        EXPECT_TRUE(press("Canvas/leftBtn"));
        seconds(0.6);
        EXPECT_EQ(shown("Canvas/unlockButton"), c.board1 == 1);
        EXPECT_TRUE(press("Canvas/selectButton"));
        // Select takes effect only on a bought board, so the flag must follow the stored state and
        // not the coins.
        EXPECT_EQ(handler<gunSelection>().selected, c.board1 == 2);
    }
}

TEST_F(MenusTest, AfterAChoiceTheArrowsAndBackAreIgnored) {
    store().setInt("coinsCounter", 50);
    store().setInt("gunNumber2", 2);
    screen(boards);
    EXPECT_TRUE(press("Canvas/leftBtn"));
    seconds(0.3);
    EXPECT_TRUE(press("Canvas/leftBtn"));  // still stepping: ignored
    // 0.6 s after the first step the arrow works again. The index then reads 2, not 3, because the
    // press at 0.3 s was dropped.
    seconds(0.3);
    EXPECT_TRUE(press("Canvas/leftBtn"));
    EXPECT_EQ(handler<gunSelection>().rightCounter, 2);
    EXPECT_FALSE(group("Canvas/leftBtn").interactable);
    // Calling the step directly goes past the disabled button and shows that the step itself stops
    // at the last board.
    call(&gunSelection::up);
    EXPECT_EQ(handler<gunSelection>().rightCounter, 2);
    seconds(0.6);
    EXPECT_FALSE(shown("Canvas/unlockButton"));
    EXPECT_TRUE(press("Canvas/selectButton"));
    EXPECT_EQ(state().gunNum, 3);
    // Both buttons still accept the click, so it is the handler that ignores them once a board is
    // chosen: the index and the screen stay as they were.
    EXPECT_TRUE(press("Canvas/rightBtn"));
    EXPECT_TRUE(press("Canvas/backButton"));
    frames(1);
    EXPECT_EQ(handler<gunSelection>().rightCounter, 2);
    EXPECT_EQ(shownScreen(), boards);
}

TEST_F(MenusTest, BoardBackLeadsToThePreviousBuildIndex) {
    store().setInt("coinsCounter", 50);
    screen(boards);
    call(&gunSelection::down);
    EXPECT_EQ(handler<gunSelection>().rightCounter, 0);
    EXPECT_TRUE(press("Canvas/backButton"));
    EXPECT_EQ(shownScreen(), boards - 1);
}

}  // namespace
}  // namespace menus_test
