#include <limits>

#include "engine/render/Renderer.h"
#include "game/menus/vehicleSelection.h"
#include "tests/game/menus/menus_fixture.h"

using game::vehicleSelection;

namespace menus_test {
namespace {

const std::string tag = "Canvas/prices/vehicle";

TEST_F(MenusTest, FirstGarageVisitOwnsTheFirstVehicleAndLocksTheArrowBeforeIt) {
    screen(2);
    EXPECT_EQ(key("Car1"), 2);
    for (const char* car : {"Car2", "Car3", "Car4", "Car5", "Car6"}) {
        EXPECT_EQ(key(car), 1) << car;
    }
    EXPECT_FALSE(shown("Canvas/lockImage"));
    EXPECT_FALSE(shown(tag + "0/priceTag"));
    EXPECT_FALSE(group("Canvas/rightBtn").interactable);
    EXPECT_EQ(group("Canvas/rightBtn").alpha(), 0.0f);
    EXPECT_EQ(vehicleSelection::Instance(), &handler<vehicleSelection>());
    // A click on the locked arrow is refused; the step refuses vehicle -1 on its own too.
    EXPECT_FALSE(press("Canvas/rightBtn"));
    call(&vehicleSelection::down);
    EXPECT_EQ(handler<vehicleSelection>().rightCounter, 0);
}

// A damaged or edited store may hold an ownership that is neither locked nor owned. The garage
// and the shirt shop store it as locked and say so, so the item shows its price and can be
// bought; owned and locked items stay as they were. Before, such an item showed its lock but
// no price tag (the buy button sits on it) and could never be bought.
TEST_F(MenusTest, AnUnknownStoredOwnershipIsLockedAndCanBeBought) {
    struct Case {
        int screen;
        const char* odd;
        const char* owned;
        const char* price;   // the price tag of the odd item
        const char* select;  // what shows the odd item
    };
    const Case cases[] = {
        {2, "Car2", "Car3", "Canvas/prices/vehicle1/priceTag", "Canvas/leftBtn"},
        {1, "shirt2", "shirt3", "Canvas/colours/colour1/priceTag", "Canvas/colours/colour1"},
    };
    for (const Case& c : cases) {
        for (const int odd : {7, -1, std::numeric_limits<int>::min()}) {
            SCOPED_TRACE(std::string(c.odd) + " " + std::to_string(odd));
            store().setInt(c.odd, odd);
            store().setInt(c.owned, 2);
            screen(c.screen);
            EXPECT_EQ(key(c.odd), 1);
            EXPECT_EQ(key(c.owned), 2);
            EXPECT_TRUE(app().log().contains("stored \"" + std::string(c.odd) + "\" holds " +
                                             std::to_string(odd) +
                                             ", neither locked (1) nor owned (2)"));
            EXPECT_TRUE(press(c.select));
            seconds(0.2);
            EXPECT_TRUE(shown(c.price));
        }
    }
}

TEST_F(MenusTest, ArrowsStepTheCameraThroughFourVehiclesAndStopAtTheEnds) {
    screen(2);
    auto& garage = handler<vehicleSelection>();
    engine::GameObject& camera = at("Main Camera");
    for (int vehicle = 1; vehicle <= 3; ++vehicle) {
        EXPECT_TRUE(press("Canvas/leftBtn"));
        EXPECT_TRUE(shown("Canvas/carDetails/details" + std::to_string(vehicle)));
        EXPECT_FALSE(shown("Canvas/carDetails/details" + std::to_string(vehicle - 1)));
        // A step is taken again 0.1 s later, while the camera still flies.
        seconds(0.15);
        EXPECT_FALSE(garage.entry);
        EXPECT_TRUE(shown(tag + std::to_string(vehicle) + "/priceTag"));
        EXPECT_TRUE(shown("Canvas/lockImage"));
    }
    EXPECT_FALSE(group("Canvas/leftBtn").interactable);
    EXPECT_EQ(group("Canvas/leftBtn").alpha(), 0.0f);
    EXPECT_TRUE(group("Canvas/rightBtn").interactable);
    EXPECT_EQ(group("Canvas/rightBtn").alpha(), 1.0f);
    seconds(1.1);
    const glm::vec3 flown = camera.transform().localPosition() - garage.CamPositions[3];
    EXPECT_LT(glm::length(flown), 1e-3f);
    EXPECT_LT(glm::length(camera.transform().localEulerAngles() - garage.camRotations[3]), 1e-3f);
    call(&vehicleSelection::up);
    EXPECT_EQ(garage.rightCounter, 3);

    EXPECT_TRUE(press("Canvas/rightBtn"));
    EXPECT_EQ(garage.rightCounter, 2);
    EXPECT_TRUE(group("Canvas/leftBtn").interactable);
}

TEST_F(MenusTest, BuyingTakesThePriceOnlyWhenTheCoinsCoverIt) {
    for (const int coins : {1000, 999}) {
        SCOPED_TRACE(coins);
        store().setInt("Car2", 1);
        store().setInt("coinsCounter", coins);
        screen(2);
        EXPECT_TRUE(press("Canvas/leftBtn"));
        seconds(0.2);
        EXPECT_TRUE(press(tag + "1/priceTag/buyButton"));
        EXPECT_EQ(shown("Canvas/successMsg"), coins == 1000);
        EXPECT_EQ(shown("Canvas/failedMsg"), coins == 999);
        if (coins == 1000) {
            EXPECT_TRUE(press("Canvas/successMsg/confirmButton"));
            EXPECT_EQ(key("coinsCounter"), 0);
            EXPECT_EQ(key("Car2"), 2);
            EXPECT_FALSE(shown("Canvas/lockImage"));
            EXPECT_FALSE(shown(tag + "1/priceTag"));
            EXPECT_FALSE(shown("Canvas/successMsg"));
            frames(1);
            EXPECT_EQ(label("Canvas/coins/coinsText"), "0");
            // Owned now: a second confirmation takes nothing.
            store().setInt("coinsCounter", 1000);
            call(&vehicleSelection::purchase);
            EXPECT_EQ(key("coinsCounter"), 1000);
        } else {
            call(&vehicleSelection::purchase);
            EXPECT_EQ(key("coinsCounter"), 999);
            EXPECT_EQ(key("Car2"), 1);
        }
    }
}

TEST_F(MenusTest, ChoosingNeedsAnOwnedVehicleAndBackWaitsOutTheTwoSeconds) {
    screen(2);
    EXPECT_TRUE(press("Canvas/leftBtn"));
    seconds(0.2);
    EXPECT_TRUE(press("Canvas/chooseButton"));
    EXPECT_FALSE(handler<vehicleSelection>().selected);
    seconds(2.5);
    EXPECT_EQ(shownScreen(), 2);

    EXPECT_TRUE(press("Canvas/rightBtn"));
    seconds(0.2);
    EXPECT_TRUE(press("Canvas/chooseButton"));
    EXPECT_EQ(state().CarNumber, 0);
    EXPECT_TRUE(press("Canvas/backButton"));
    seconds(1.9);
    EXPECT_EQ(shownScreen(), 2);
    seconds(0.2);
    EXPECT_EQ(shownScreen(), 3);
}

TEST_F(MenusTest, TheVideoPaysOnlyUpTo98999CoinsAndFailsWithoutAds) {
    screen(2);
    EXPECT_TRUE(press("Canvas/videoButton"));
    EXPECT_TRUE(shown("Canvas/internetMsg"));
    EXPECT_TRUE(press("Canvas/internetMsg/closeButton"));

    acceptConsent();
    for (const auto& [coins, paid] : {std::pair{98999, 99099}, std::pair{99000, 99000}}) {
        SCOPED_TRACE(coins);
        store().setInt("coinsCounter", coins);
        screen(2);
        seconds(2.0);  // the rewarded ad has loaded
        at("Canvas/failedMsg").setActive(true);
        EXPECT_TRUE(press("Canvas/failedMsg/videoButton"));
        seconds(6.0);  // watched to the reward
        EXPECT_EQ(key("coinsCounter"), paid);
        EXPECT_FALSE(shown("Canvas/failedMsg"));
        EXPECT_FALSE(shown("Canvas/internetMsg"));
    }
}

// Two fingers on a shop's video button and its back button in one frame: the video plays over
// the screen before; watched to the end, it pays its coins there (they were dropped with the
// shop).
TEST_F(MenusTest, AVideoWatchedAfterItsShopHasGonePaysItsCoins) {
    acceptConsent();
    for (const int shop : {1, 2}) {
        SCOPED_TRACE(shop);
        store().setInt("coinsCounter", 0);
        screen(shop);
        seconds(2.0);  // the rewarded ad has loaded
        auto* video = at("Canvas/videoButton").getComponent<engine::Button>();
        auto* back = at("Canvas/backButton").getComponent<engine::Button>();
        app().runAsFrameWork([&] {
            EXPECT_TRUE(video->click());
            EXPECT_TRUE(back->click());
        });
        seconds(8.0);  // watched to the reward
        EXPECT_EQ(shownScreen(), shop - 1);
        EXPECT_EQ(key("coinsCounter"), 100);
    }
}

TEST_F(MenusTest, GarageDriversWearTheChosenShirtAndAColourOutsideTheTableIsLeftAlone) {
    state().shirtColor = 3;
    screen(2);
    auto& garage = handler<vehicleSelection>();
    auto* driver = at("Vehicles/vehicle2/driver").getComponent<engine::Renderer>();
    EXPECT_EQ(driver->sharedMaterial(), garage.shirtColor[3]);

    state().shirtColor = 9;
    screen(2);
    driver = at("Vehicles/vehicle2/driver").getComponent<engine::Renderer>();
    EXPECT_EQ(driver->sharedMaterial(), handler<vehicleSelection>().shirtColor[0]);
    EXPECT_TRUE(app().log().contains("no shirt material for colour 9"));
}

}  // namespace
}  // namespace menus_test
