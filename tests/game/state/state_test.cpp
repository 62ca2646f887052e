/*
 * Checks the saved values and shared state behind the game: coins, flags, the GameManager record,
 * scene changes and the button sound. Most tests write the settings store or call gameConstants,
 * then read back through the other, so the stored keys are part of what is checked. Scene tests
 * register small scenes and move between them by build index.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/support/game_test.h"

using namespace game;

namespace {

class StateTest : public testing_support::GameTest {};

TEST_F(StateTest, CoinCapGuardsTheBalanceBeforeTheAddition) {
    struct Case {
        int balance;
        int amount;
        int expected;
    };
    // The cap looks at the balance before the reward: 98999 still takes 250 and ends at 99249,
    // above the cap, while from 99000 on nothing is added.
    const Case cases[] = {
        {0, 250, 250},
        {98999, 250, 98999 + 250},
        {99000, 100, 99000},
        {99249, 100, 99249},
    };
    for (const Case& c : cases) {
        store().setInt("coinsCounter", c.balance);
        gameConstants::updateCurrency(c.amount);
        EXPECT_EQ(gameConstants::getMoney(), c.expected) << c.balance << " + " << c.amount;
    }
}

// The game never stores a balance below 0; one from a damaged or edited store reads as 0 (with
// one warning, though labels read it every frame), so a reward counts up from 0 and a purchase
// needs its whole price. Before, the labels showed the debt and a win left -250.
TEST_F(StateTest, ABalanceBelowZeroReadsAsZero) {
    store().setInt("coinsCounter", -500);
    EXPECT_EQ(gameConstants::getMoney(), 0);
    EXPECT_EQ(gameConstants::getMoney(), 0);
    EXPECT_EQ(app.log().count("stored \"coinsCounter\" holds -500, below 0: it reads as 0"), 1u);
    EXPECT_FALSE(gameConstants::buyProcess(1));
    // Reading and a refused purchase leave the damaged value in place; only the reward below
    // replaces it, with 0 + 250.
    EXPECT_EQ(store().getInt("coinsCounter"), -500);
    gameConstants::updateCurrency(250);
    EXPECT_EQ(store().getInt("coinsCounter"), 250);
}

TEST_F(StateTest, BuyProcessNeedsEnoughCoinsAndLogsTheAttempt) {
    store().setInt("coinsCounter", 500);
    EXPECT_FALSE(gameConstants::buyProcess(501));
    EXPECT_EQ(gameConstants::getMoney(), 500);
    // The attempt is logged as balance, dashes, price, even when it is refused.
    EXPECT_TRUE(app.log().contains("500-----501"));
    EXPECT_TRUE(gameConstants::buyProcess(500)) << "an exact price is enough";
    EXPECT_EQ(gameConstants::getMoney(), 0);
    // Spending everything stores 0 and does not remove the key.
    EXPECT_TRUE(store().hasKey("coinsCounter"));
}

TEST_F(StateTest, ThreeStateFlagsPassThroughOneAndTestOnlyForTwo) {
    EXPECT_FALSE(gameConstants::privacyCheck());
    // 1 is a valid stored state but does not pass the check, just like a missing value.
    gameConstants::setPrivacy(1);
    EXPECT_FALSE(gameConstants::privacyCheck());
    gameConstants::setPrivacy(2);
    EXPECT_TRUE(gameConstants::privacyCheck());
    gameConstants::setRateUs(2);
    EXPECT_EQ(store().getInt("rate"), 2);
    EXPECT_FALSE(gameConstants::profileEdited());
    gameConstants::unlockGun2(2);
    EXPECT_EQ(store().getInt("gunNumber2"), 2);
}

TEST_F(StateTest, GameStateRecordStartsWithItsCreationValuesAndSurvivesSceneLoads) {
    GameManager& record = GameManager::Instance();
    EXPECT_EQ(record.CarNumber, 1);
    EXPECT_EQ(record.gunNum, 1);
    EXPECT_EQ(record.controlerNumber, 1);
    EXPECT_EQ(record.nextAICarNumber, 2);
    EXPECT_FALSE(record.carrierMode || record.freeMode || record.rocketLeagueMode);
    EXPECT_EQ(record.maxEnemyCarDamage, 4.0f);
    EXPECT_TRUE(record.firsttimetag);

    app.scenes().add(0, "menu", [](engine::Scene&) {});
    app.scenes().add(1, "shop", [](engine::Scene&) {});
    record.shirtColor = 3;
    gameConstants::loadSpecificScene(0);
    // Takes the current index and loads the one above it, so 0 leads to scene 1; loadPreviousScene
    // goes one below.
    gameConstants::loadNextLevel(0);
    EXPECT_EQ(scene().buildIndex(), 1);
    // The same address after two loads shows that the record does not belong to a scene.
    EXPECT_EQ(&GameManager::Instance(), &record);
    EXPECT_EQ(GameManager::Instance().shirtColor, 3);
    gameConstants::loadPreviousScene(1);
    EXPECT_EQ(scene().buildIndex(), 0);
    auto load = gameConstants::loadNextLevelwithAsync(0);
    // An asynchronous load advances with the frames, so they must run until it is done.
    while (!load->isDone()) {
        frames(1);
    }
    EXPECT_EQ(scene().buildIndex(), 1);

    // The last screen of the build asking for the next one: refused, logged, nothing ends.
    gameConstants::loadNextLevel(1);
    // With no scene to load there is no load object, so callers must check for null before they
    // poll it.
    EXPECT_EQ(gameConstants::loadNextLevelwithAsync(1), nullptr);
    EXPECT_EQ(scene().buildIndex(), 1);
    // One line from the plain call and one from the asynchronous call.
    EXPECT_EQ(app.log().count("no scene with build index 2"), 2u);
}

TEST_F(StateTest, ButtonClickPlaysTheBtnSoundSourceAndSwitchesAreOnByDefault) {
    // Read with nothing stored, so these are the defaults.
    EXPECT_TRUE(gameConstants::playBgSound());
    EXPECT_TRUE(gameConstants::showAds());
    EXPECT_FALSE(gameConstants::gameStarted());
    make("btnSound").addComponent<engine::AudioSource>().clip = "click";
    auto& audio = app.require<engine::AudioSystem>();
    // Clears what set-up may have played, so the single play counted is the click.
    audio.clearRecord();
    gameConstants::playBtnSound();
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].source, "btnSound");
}

}  // namespace
