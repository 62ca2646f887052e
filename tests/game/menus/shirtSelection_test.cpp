/*
 * Plays the shirt shop through its own buttons and reads the outcome from the store, the shared
 * state and the objects on screen. Choosing and owning are separate here: a press changes
 * state().shirtColor even for a locked colour, while the store keeps ownership under its own keys,
 * 1 for locked and 2 for owned. Buying goes from the price tag to a confirmation. The label test
 * works differently, building scenes from edited text to see them refused.
 */
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/io/scene_file.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/menus/shirtSelection.h"
#include "tests/game/menus/menus_fixture.h"

using game::shirtSelection;

namespace menus_test {
namespace {

// Indexes start at 0 but the store's keys at 1, so colour(1) is the shirt kept under "shirt2".
std::string colour(int index) {
    return "Canvas/colours/colour" + std::to_string(index);
}

TEST_F(MenusTest, FirstShopVisitOwnsTheFirstShirtAndLocksTheRest) {
    screen(1);
    EXPECT_EQ(key("shirt1"), 2);
    for (const char* shirt : {"shirt2", "shirt3", "shirt4", "shirt5"}) {
        EXPECT_EQ(key(shirt), 1) << shirt;
    }
    EXPECT_EQ(shirtSelection::Instance(), &handler<shirtSelection>());
}

TEST_F(MenusTest, ChoosingAColourDressesTheFigureAndShowsThePriceOfALockedOne) {
    screen(1);
    auto& shop = handler<shirtSelection>();
    auto& burst = *at("driver/magic").getComponent<engine::ParticleSystem>();
    auto& shirt = *at("driver/shirt").getComponent<engine::Renderer>();
    // The colour already chosen: new material and highlight, no burst.
    EXPECT_TRUE(press(colour(0)));
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_FALSE(shown(colour(0) + "/priceTag"));
    EXPECT_FALSE(shown("Canvas/lockImage"));

    // Locked, yet it can be tried on: the figure wears it while the price tag and lock appear.
    EXPECT_TRUE(press(colour(3)));
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(state().shirtColor, 3);
    EXPECT_EQ(shirt.sharedMaterial(), shop.shirtColors[3]);
    EXPECT_TRUE(shown(colour(3) + "/highlight"));
    EXPECT_FALSE(shown(colour(0) + "/highlight"));
    EXPECT_TRUE(shown(colour(3) + "/priceTag"));
    EXPECT_TRUE(shown("Canvas/lockImage"));

    // Five shirts give indexes 0 to 4, so 5 is the first one past the end and must leave the
    // choice at 3.
    app().runAsFrameWork([&] { shop.selectShirt(5); });
    EXPECT_EQ(state().shirtColor, 3);
}

TEST_F(MenusTest, BuyingAShirtWithExactlyItsPriceLeavesNoCoins) {
    // Exactly the price of one shirt: the purchase must succeed at equality, and the 0 coins left
    // make the next one fail.
    store().setInt("coinsCounter", 300);
    screen(1);
    EXPECT_TRUE(press(colour(1)));
    EXPECT_TRUE(press(colour(1) + "/priceTag/buyButton"));
    EXPECT_TRUE(press("Canvas/successMsg/confirmButton"));
    EXPECT_EQ(key("coinsCounter"), 0);
    EXPECT_EQ(key("shirt2"), 2);
    EXPECT_FALSE(shown(colour(1) + "/priceTag"));
    EXPECT_FALSE(shown("Canvas/lockImage"));
    EXPECT_TRUE(press(colour(2)));
    EXPECT_TRUE(press(colour(2) + "/priceTag/buyButton"));
    EXPECT_TRUE(shown("Canvas/failedMsg"));
    EXPECT_FALSE(shown("Canvas/successMsg"));
}

TEST_F(MenusTest, ContinueCarriesALockedColourIntoTheGarageOnce) {
    screen(1);
    EXPECT_TRUE(press(colour(4)));
    EXPECT_TRUE(press("Canvas/continueButton"));
    const auto events = at("driver").getComponent<engine::Animator>()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "win");
    // Continue has been pressed but the shop is still up. Presses now return true yet add no click
    // and change no colour, so the choice stays 4.
    const size_t before = clicks();
    EXPECT_TRUE(press("Canvas/continueButton"));
    EXPECT_TRUE(press(colour(2)));
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(state().shirtColor, 4);
    // 0.9 s and then 1.1 s after the press bracket the change of screen at about one second.
    seconds(0.9);
    EXPECT_EQ(shownScreen(), 1);
    seconds(0.2);
    EXPECT_EQ(shownScreen(), 2);
    EXPECT_EQ(state().shirtColor, 4);
}

// A price label that does not read as a number would make its item free: the screen is refused
// when it loads, naming the label.
TEST_F(MenusTest, APriceLabelThatIsNotANumberRefusesTheScreen) {
    const std::filesystem::path scenes = std::filesystem::path(CARCOMBAT_CONTENT_DIR) / "scenes";
    for (const char* file : {"1_shirt_shop.json", "2_vehicle_garage.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(scenes / file);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string price = "\"text\": \"1000\"";
        const std::string shirtPrice = "\"text\": \"300\"";
        const std::string& found = text.find(price) != std::string::npos ? price : shirtPrice;
        // Without this check a missing label would pass npos to replace(), which throws
        // std::out_of_range.
        ASSERT_NE(text.find(found), std::string::npos);
        text.replace(text.find(found), found.size(), "\"text\": \"free!\"");
        // Parsing stays outside the try block: the edited text is still a valid scene file, and
        // the refusal has to come from build().
        const auto scene = engine::io::SceneFile::parse(text, file, app().types(), {}, scenes);
        try {
            scene->build(app().scene());
            ADD_FAILURE() << "the screen loaded";
        } catch (const engine::Error& error) {
            EXPECT_THAT(error.what(),
                        testing::HasSubstr("priceTag/priceBox/price) reads \"free!\""));
        }
    }
}

TEST_F(MenusTest, ShirtShopBackLeadsToTheMainMenu) {
    screen(1);
    EXPECT_TRUE(press("Canvas/backButton"));
    EXPECT_EQ(shownScreen(), 0);
}

}  // namespace
}  // namespace menus_test
