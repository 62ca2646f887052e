/*
 * Drives a session through the menu scenes by finding buttons by object path and clicking them,
 * then hands the level to the bot and leaves through the result popup. Control runs in one line: a
 * screen is entered by waiting until its scene is current with no load pending, and only then are
 * its objects looked up. The run options say what to choose, and what the screens show (locks,
 * prices, popups) decides the branch. A step that cannot go on throws an engine::Error, while a
 * level without a result in time ends in an ordinary outcome with code 1.
 */
#include "apps/play/menu_walk.h"

#include <array>
#include <string>

#include "apps/play/session.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

// These seven are scene build indices: enter compares them with the current scene's index, so they
// must follow the order of the scenes.
constexpr int mainMenu = 0;
constexpr int shirtShop = 1;
constexpr int garage = 2;
constexpr int modeScreen = 3;
constexpr int footballScreen = 4;
constexpr int levelScreen = 5;
constexpr int gameplay = 6;
constexpr int garageVehicles = 4;
constexpr int levelsPerPage = 5;
// Device seconds a screen may take to follow a click (the slowest waits 2 s on purpose).
constexpr double screenTimeout = 10.0;

class MenuWalk {
public:
    MenuWalk(Session& session, const RunOptions& options) : session_(session), options_(options) {}

    // The order is that of the screens themselves; each enter waits for the load that the click
    // before it started.
    RunOutcome run() {
        session_.loadScene(mainMenu);
        enter(mainMenu);
        answerPrivacy();
        click("Canvas/playBox/playButton", "main menu: play");
        enter(shirtShop);
        click("Canvas/colours/colour0", "shirt shop: colour " + label("Canvas/colours/colour0"));
        click("Canvas/continueButton", "shirt shop: continue");
        enter(garage);
        chooseVehicle();
        enter(modeScreen);
        chooseMode();
        return playAndReturn();
    }

private:
    engine::App& app() { return session_.app(); }
    void say(const std::string& text) { session_.transcript().line("menu: " + text); }

    // Inactive objects are found too, so finding one does not mean the player can see it; shown
    // makes that test.
    engine::GameObject* find(const std::string& path) {
        return app().scene().findIncludingInactive(path);
    }
    bool shown(const std::string& path) {
        engine::GameObject* object = find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    // Falls back to the path itself when the object or its Text is missing, so a transcript line
    // or an error message still says something useful.
    std::string textAt(const std::string& path) {
        engine::GameObject* object = find(path);
        auto* text = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : path;
    }
    // A button's label.
    std::string label(const std::string& path) { return textAt(path + "/label"); }

    // Clicks the button as a person does; a click it does not take ends the walk.
    void click(const std::string& path, const std::string& choice) {
        engine::GameObject* object = find(path);
        auto* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            throw engine::Error("the walk found no button at " + path + " on screen " +
                                std::to_string(app().scene().buildIndex()));
        }
        // A person taps once a full-screen ad has closed: under it, the tap would go to the ad.
        session_.runUntil([&] { return !app().heldByPlatform(); }, screenTimeout);
        say(choice);
        bool taken = false;
        // The click runs as frame work and its answer is carried out through taken, because the
        // lambda may not be the last thing to run before the check.
        app().runAsFrameWork([&] { taken = button->click(); });
        if (!taken) {
            throw engine::Error("the button at " + path + " did not take the click");
        }
        // One frame passes so that what the click set off is in place before the next step looks
        // at the screen.
        session_.frame();
    }

    // Both conditions are needed: the index alone could match while another load is still waiting
    // to replace the scene. When the wait runs out, the error names the screen the walk is stuck
    // on.
    void enter(int screen) {
        const bool reached = session_.runUntil(
            [&] { return app().scene().buildIndex() == screen && !app().scenes().loadPending(); },
            screenTimeout);
        if (!reached) {
            throw engine::Error("the walk did not reach screen " + std::to_string(screen) +
                                " (still on " + std::to_string(app().scene().buildIndex()) + ")");
        }
        session_.frame();
        say("screen " + std::to_string(screen) + " (" + app().scene().name() + ")");
    }

    // The dialog depends on the stored consent, so both cases are normal and each leaves its own
    // line in the transcript.
    void answerPrivacy() {
        if (shown("Canvas/privacyBox")) {
            click("Canvas/privacyBox/acceptButton", "main menu: privacy dialog shown: accept");
        } else {
            say("main menu: no privacy dialog (consent is stored)");
        }
    }

    void chooseVehicle() {
        const int car = options_.car;
        if (car < 0 || car >= garageVehicles) {
            throw engine::Error("--car " + std::to_string(car) + ": the garage shows vehicles 0.." +
                                std::to_string(garageVehicles - 1));
        }
        // Counts clicks from vehicle 0, so car 2 takes two clicks and car 0 takes none. The walk
        // relies on the garage opening at the first vehicle.
        for (int step = 0; step < car; ++step) {
            click("Canvas/leftBtn", "garage: next vehicle");
            session_.seconds(0.2);
        }
        const std::string name =
            textAt("Canvas/carDetails/details" + std::to_string(car) + "/name");
        const std::string price = "Canvas/prices/vehicle" + std::to_string(car) + "/priceTag";
        // A lock without a visible price tag cannot be bought off, so such a vehicle goes straight
        // to the error below.
        if (shown("Canvas/lockImage") && shown(price)) {
            buyVehicle(car, name, price);
        }
        // The lock is looked at again because a purchase may just have removed it; if it is still
        // there, buying failed or was not on offer.
        if (shown("Canvas/lockImage")) {
            throw engine::Error(
                "vehicle " + std::to_string(car) + " (" + name +
                ") is locked: the garage does not let it be chosen" +
                (shown(price) ? " (price " + textAt(price + "/priceBox/price") + " coins)" : ""));
        }
        click("Canvas/chooseButton",
              "garage: vehicle " + std::to_string(car) + " (" + name + "), choose");
    }

    // A player with enough coins buys the vehicle they came for; short of coins, the garage's
    // popup says so and the walk stops below with the price.
    void buyVehicle(int car, const std::string& name, const std::string& price) {
        const std::string cost = textAt(price + "/priceBox/price");
        click(price + "/buyButton", "garage: vehicle " + std::to_string(car) + " (" + name +
                                        "), buy for " + cost + " coins");
        // The popup is the only sign of how the purchase went: without the success message, the
        // failure popup is expected and closed, and the caller finds the lock still shown.
        if (!shown("Canvas/successMsg")) {
            click("Canvas/failedMsg/closeButton", "garage: not enough coins: close");
            return;
        }
        click("Canvas/successMsg/confirmButton", "garage: confirm the purchase");
        say("garage: coins left " + textAt("Canvas/coins/coinsText"));
    }

    void chooseMode() {
        // Indexed by the value of PlayMode, so the names must stay in the order Campaign, Free,
        // Football.
        static const std::array<const char*, 3> buttons = {"campaignButton", "freeModeButton",
                                                           "footballButton"};
        const std::string button =
            std::string("Canvas/modes/") + buttons[static_cast<size_t>(options_.mode)];
        click(button, "mode screen: " + label(button));
        click("Canvas/playButton", "mode screen: play");
        // Campaign and football have one more screen to answer. Free mode goes straight to the
        // level, whose arrival playAndReturn waits for.
        switch (options_.mode) {
            case PlayMode::Campaign:
                enter(levelScreen);
                chooseLevel();
                break;
            case PlayMode::Football:
                enter(footballScreen);
                chooseDifficulty();
                break;
            case PlayMode::Free:
                say("mode screen: loading the free level");
                break;
        }
    }

    void chooseLevel() {
        const int level = options_.level;
        // Pages count from 0 and hold five levels: level 5 gives 4 / 5 = 0 and needs no turn,
        // level 6 gives 1, and level 11 gives 2.
        const int page = (level - 1) / levelsPerPage;
        for (int turn = 0; turn < page; ++turn) {
            click("Canvas/levelSelection/rightBtn", "level screen: next page");
            // The arrows ignore presses for a second after a page change.
            session_.seconds(1.1);
        }
        const std::string button = "Canvas/levelSelection/pages/page" + std::to_string(page) +
                                   "/level" + std::to_string(level);
        click(button, "level screen: level " + std::to_string(level));
        const int unlocked = gameConstants::store().getInt(gameConstants::Level);
        // The lock is checked after the click on the level, and the stored progress is read only
        // to name the playable range in the message.
        if (shown(button + "/lock")) {
            throw engine::Error("level " + std::to_string(level) +
                                " is locked: the level screen plays levels 1.." +
                                std::to_string(unlocked) + " only");
        }
        click("Canvas/levelSelection/playButton", "level screen: play");
    }

    void chooseDifficulty() {
        const std::string button =
            "Canvas/difficulties/difficulty" + std::to_string(options_.difficulty);
        click(button, "football screen: difficulty " + std::to_string(options_.difficulty) + " (" +
                          label(button) + ")");
        click("Canvas/playButton", "football screen: play");
    }

    // Enables the bot only while the level runs, so it cannot touch the controls during the menus
    // before or after.
    RunOutcome playAndReturn() {
        enter(gameplay);
        say("the bot plays");
        session_.bot().enabled = true;
        std::string result;
        // The wait ends with the first non-empty result, which the lambda leaves in result for the
        // lines below.
        const bool ended = session_.runUntil(
            [&] {
                result = levelResult(app());
                return !result.empty();
            },
            options_.timeout);
        session_.bot().enabled = false;
        if (!ended) {
            session_.transcript().summary("timeout: no result after " +
                                          std::to_string(static_cast<int>(options_.timeout)) +
                                          " s");
            // On a timeout the walk stops inside the level: no popup is up, so there is no menu
            // button to click.
            return {1, "timeout", session_.deviceTime()};
        }
        say("result: " + result);
        returnToMenu();
        session_.transcript().summary(result);
        // The code is 0 for a loss as well as a win; only the result text tells them apart.
        return {0, result, session_.deviceTime()};
    }

    // Tries the popups in turn and uses the first whose menu button is visible, so it must run
    // while a result is on the screen.
    void returnToMenu() {
        for (const char* popup : {"levelComplete", "finalWin", "levelFailed", "timeOver"}) {
            const std::string button = std::string("UI/popups/") + popup + "/menuButton";
            if (shown(button)) {
                click(button, "result popup " + std::string(popup) + ": menu");
                enter(mainMenu);
                say("back at the main menu");
                return;
            }
        }
        throw engine::Error("the result popup offers no menu button");
    }

    // Both are references, so the session and the options must outlive the walk.
    Session& session_;
    const RunOptions& options_;
};

}  // namespace

RunOutcome walkFromMenu(Session& session, const RunOptions& options) {
    return MenuWalk(session, options).run();
}

}  // namespace play
