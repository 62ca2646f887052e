/*
 * Drives the main menu by showing and hiding panels and keeping two flags, IsPrivacyHidden and
 * IsSettingActive, in step with them. start() publishes the instance, sets time running and picks
 * the first panel from the privacy state; update() then polls the back key against the flags.
 * Button methods that open a dialog hide playBox, and the ones that close it bring playBox back.
 * Consent answers that start the ads meet in consentGiven(), which initializes the service first
 * and asks for the banner by a delayed call.
 */
#include "game/menus/menuHandler.h"

#include "engine/core/instance_slot.h"
#include "engine/device/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/sdk/platform.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/services/AdService.h"
#include "game/services/ServerIconAD.h"
#include "game/services/leaderBoardHandler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

// start() takes a stored 1 or 2 as consent; the buttons in this class only ever store 1.
constexpr std::string_view consentKey = "ConsentSet";

// Does nothing when there is no ad service, so callers need no check of their own.
void initializeAds() {
    if (AdService* ads = AdService::instance()) {
        ads->InitializeAds();
    }
}

}  // namespace

void menuHandler::describe(engine::TypeBuilder<menuHandler>& type) {
    using T = menuHandler;
    type.name("menuHandler")
        .field("playBox", &T::playBox)
        .field("exitBox", &T::exitBox)
        .field("privacyBox", &T::privacyBox)
        .field("newPrivacy", &T::newPrivacy)
        .field("soundSetting", &T::soundSetting)
        .field("highLighters", &T::highLighters)
        .field("IsPrivacyHidden", &T::IsPrivacyHidden)
        .field("IsSettingActive", &T::IsSettingActive)
        .field("privacyPolicyLink", &T::privacyPolicyLink)
        .method("playFunc", &T::playFunc)
        .method("RateUs", &T::RateUs)
        .method("GameSetting", &T::GameSetting)
        .method("settingFalse", &T::settingFalse)
        .method("settingfalse2", &T::settingfalse2)
        .method("PrivacyPolicy", &T::PrivacyPolicy)
        .method("acceptBtn", &T::acceptBtn)
        .method("declineBtn", &T::declineBtn)
        .method("visiSite", &T::visiSite)
        .method("HideConsent", &T::HideConsent)
        .method("showExitPopUp", &T::showExitPopUp)
        .method("Yesfunc", &T::Yesfunc)
        .method("noFunc", &T::noFunc)
        .method("QuitGame", &T::QuitGame)
        .method("showLeaderBoard", &T::showLeaderBoard)
        .method("LogIn", &T::LogIn)
        .method("ShowBanner", &T::ShowBanner);
}

// The slot is filled in start(), so code that runs before that cannot rely on finding this menu
// here.
menuHandler* menuHandler::Instance() {
    return engine::currentInstance<menuHandler>();
}

void menuHandler::start() {
    engine::setCurrentInstance(this);
    keepAwakeAtQuality2(app());
    // With consent stored on an earlier visit the ads start here without a question. Any other
    // value leaves them uninitialized until an answer reaches consentGiven().
    const int consent = storedInt(consentKey);
    if (consent == 1 || consent == 2) {
        initializeAds();
    }
    // Both flags are cleared before the privacy check below, which may set IsPrivacyHidden again;
    // clearing them afterwards would let the back key open the exit popup over the dialog.
    IsSettingActive = false;
    IsPrivacyHidden = false;
    resumeTime(app());
    if (gameConstants::playBgSound()) {
        setMusicVolume(app(), 1.0f, missing_);
    }
    if (!gameConstants::privacyCheck()) {
        setShown(privacyBox, true);
        setShown(playBox, false);
        IsPrivacyHidden = true;
    }
    // Schemes count from 1 and highlights from 0, so controlerNumber 3 lights entry 2. A number of
    // 0 gives -1 and must fail the sign test before the cast to size_t, which would turn it into a
    // huge index.
    const int scheme = GameManager::Instance().controlerNumber - 1;
    if (scheme >= 0 && static_cast<size_t>(scheme) < highLighters.size()) {
        setShown(highLighters[static_cast<size_t>(scheme)], true);
    } else {
        missing_.report(log(), gameObject().path() + ": no highlight for control scheme " +
                                   std::to_string(scheme + 1));
    }
    // ShowBanner() tests the service when the delay runs out and does not try again, so a service
    // not initialized by then gets no banner from this call.
    invoke(&menuHandler::ShowBanner, 0.7f);
}

void menuHandler::update() {
    // Set on each update, so an orientation changed elsewhere lasts only until the next one.
    app().require<engine::DisplaySettings>().orientation = engine::ScreenOrientation::LandscapeLeft;
    // The exit popup has no flag of its own: Escape while it is open just puts the same two panels
    // into the same state again.
    if (app().require<engine::Input>().key(engine::KeyCode::Escape) && !IsPrivacyHidden &&
        !IsSettingActive && !moreGamesShown()) {
        showExitPopUp();
    }
}

// The more-games panel lies over the menu; like the menu's own dialogs it closes through its
// button, so the back key leaves it on top (it opened the exit popup under it).
bool menuHandler::moreGamesShown() {
    // Without a fetcher the panel counts as closed and the back key works as usual.
    const ServerIconAD* fetcher = ServerIconAD::serverAdInstance();
    return fetcher != nullptr && fetcher->panelShown();
}

void menuHandler::ShowBanner() {
    AdService* ads = AdService::instance();
    if (gameConstants::showAds() && ads != nullptr && ads->initialized) {
        ads->showBanner();
    }
}

void menuHandler::showMainPanel() {
    setShown(playBox, true);
    IsPrivacyHidden = false;
}

// What every consent answer that starts the ads shares.
void menuHandler::consentGiven() {
    initializeAds();
    invoke(&menuHandler::ShowBanner, 0.5f);
}

// The answer is stored before the ads start, so the next start() finds the 1 and initializes them
// itself.
void menuHandler::acceptBtn() {
    gameConstants::playBtnSound();
    storeInt(consentKey, 1);
    consentGiven();
    gameConstants::setPrivacy(2);
    setShown(privacyBox, false);
    showMainPanel();
}

// Writes neither the consent key nor the privacy state, so the next start() shows the dialog again
// if privacyCheck() still returns false.
void menuHandler::declineBtn() {
    gameConstants::playBtnSound();
    setShown(privacyBox, false);
    showMainPanel();
}

void menuHandler::HideConsent(int num) {
    if (num == 1 || num == 2) {
        storeInt(consentKey, 1);
    }
    consentGiven();
    setShown(newPrivacy, false);
    setShown(playBox, true);
    gameConstants::setPrivacy(2);
    IsPrivacyHidden = false;
}

// Sets up the same state as start() does for a failed privacy check; showMainPanel() is the way
// back from both.
void menuHandler::PrivacyPolicy() {
    gameConstants::playBtnSound();
    setShown(privacyBox, true);
    setShown(playBox, false);
    IsPrivacyHidden = true;
}

void menuHandler::visiSite() {
    gameConstants::playBtnSound();
    app().require<engine::sdk::Platform>().links().open(privacyPolicyLink);
}

void menuHandler::GameSetting() {
    IsSettingActive = true;
    setShown(playBox, false);
    setShown(soundSetting, true);
}

void menuHandler::settingFalse(int num) {
    // Refused before anything changes, so the panel stays open and another scheme can be picked. A
    // valid 2 is stored as controlerNumber 2, cast to the MobileControl with value 2, and lights
    // highLighters[1].
    if (num < 1 || num > steeringTypes) {
        // The levels' steering is set from this number.
        missing_.report(log(), gameObject().path() + ": no control scheme " + std::to_string(num) +
                                   "; the choice is ignored");
        return;
    }
    IsSettingActive = false;
    setShown(soundSetting, false);
    setShown(playBox, true);
    // start() reads this number back to light the matching highlight when the menu opens again.
    GameManager::Instance().controlerNumber = num;
    // The scheme chosen here is the steering the levels use, as the level's own panel sets it.
    app().service<engine::VehicleSettings>().mobileControl =
        static_cast<engine::MobileControl>(num);
    showOnly(highLighters, num - 1);
}

// Closes the panel without a choice: the scheme, the vehicle setting and the highlights stay as
// they were.
void menuHandler::settingfalse2() {
    IsSettingActive = false;
    setShown(soundSetting, false);
    setShown(playBox, true);
}

void menuHandler::playFunc() {
    gameConstants::playBtnSound();
    gameConstants::loadSpecificScene(shirtShop);
}

void menuHandler::RateUs() {
    if (AdService* ads = AdService::instance()) {
        ads->RateUs();
    }
}

void menuHandler::showLeaderBoard() {
    if (leaderBoardHandler* board = leaderBoardHandler::Instance()) {
        board->ShowLeaderboards();
    }
}

void menuHandler::LogIn() {
    if (leaderBoardHandler* board = leaderBoardHandler::Instance()) {
        board->LoginNow1();
    }
}

void menuHandler::showExitPopUp() {
    setShown(playBox, false);
    setShown(exitBox, true);
}

void menuHandler::noFunc() {
    gameConstants::playBtnSound();
    setShown(exitBox, false);
    setShown(playBox, true);
}

void menuHandler::Yesfunc() {
    gameConstants::playBtnSound();
    QuitGame();
}

void menuHandler::QuitGame() {
    gameConstants::playBtnSound();
    app().quit();
}

}  // namespace game
