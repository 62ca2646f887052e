#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace game {

// The main menu (build index 0): asks for privacy and ad consent on first use, starts the ad
// service once consent is stored, shows the banner, offers the controls panel, the exit popup,
// rating, the leaderboard and sign-in, and starts the game by loading the shirt shop.
class menuHandler : public engine::Behaviour<menuHandler> {
public:
    static void describe(engine::TypeBuilder<menuHandler>& type);

    // The menu of the current scene, or null.
    static menuHandler* Instance();

    static constexpr int shirtShop = 1;
    // Touch buttons, the steering wheel and tilt.
    static constexpr int steeringTypes = 3;

    engine::Ref<engine::GameObject> playBox;
    engine::Ref<engine::GameObject> exitBox;
    engine::Ref<engine::GameObject> privacyBox;
    engine::Ref<engine::GameObject> newPrivacy;
    engine::Ref<engine::GameObject> soundSetting;
    std::vector<engine::Ref<engine::GameObject>> highLighters;
    // True while a privacy dialog is open (the name says the opposite).
    bool IsPrivacyHidden = false;
    bool IsSettingActive = false;
    // The privacy-policy page (configuration).
    std::string privacyPolicyLink;

    void start() override;
    void update() override;

    // Buttons.
    void playFunc();
    void RateUs();
    void GameSetting();
    void settingFalse(int num);
    void settingfalse2();
    void PrivacyPolicy();
    void acceptBtn();
    void declineBtn();
    void visiSite();
    void HideConsent(int num);
    void showExitPopUp();
    void Yesfunc();
    void noFunc();
    void QuitGame();
    void showLeaderBoard();
    void LogIn();
    // Delayed call.
    void ShowBanner();

private:
    void consentGiven();
    void showMainPanel();
    static bool moreGamesShown();

    ScreenFaults missing_;
};

}  // namespace game
