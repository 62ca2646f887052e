#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class AsyncLoad;
class Slider;
}  // namespace engine

namespace game {

// The campaign level screen: locks from the stored highest level, three pages of level buttons
// behind two arrows ("rightBtn" next page, "leftBtn" previous), the advance of the stored level
// after a win left without "next", and play, which stores the chosen level and loads the
// gameplay scene in the background. It also offers the privacy dialog.
class levelHandler : public engine::Behaviour<levelHandler> {
public:
    static void describe(engine::TypeBuilder<levelHandler>& type);

    static constexpr int modeScreen = 3;
    // Returning from a won level 10 without "next" keeps the stored level at 10.
    static constexpr int noAdvanceLevel = 10;

    std::vector<engine::Ref<engine::GameObject>> locks;
    std::vector<engine::Ref<engine::GameObject>> highlighter;
    std::vector<engine::Ref<engine::GameObject>> levelParts;
    int rightCounter = 0;
    bool btnLCheck = false;
    bool btnRCheck = false;
    bool entry = false;
    int selectedLevel = 1;
    engine::Ref<engine::GameObject> levelSelection;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Slider> loadingBar;
    std::shared_ptr<engine::AsyncLoad> load1;
    bool startLoading = false;
    engine::Ref<engine::GameObject> privacyBox;
    // The privacy-policy page (configuration).
    std::string privacyPolicyLink;

    void awake() override;
    void start() override;
    void update() override;

    void right();
    void left();
    void selectLevel(int selectedLevelNum);
    void levelLoad();
    void goBack();
    void PrivacyPolicy();
    void acceptBtn();
    void declineBtn();
    void visiSite();
    void openLocks(int num);
    void checkHighlighter(int num);
    void onCompletelvlMove();

    // The number of campaign levels this screen offers (its lock entries).
    int levelCount() const { return static_cast<int>(locks.size()); }

private:
    void advanceAfterWin();
    void showPage(int page, bool shown);
    int lastPage() const { return static_cast<int>(levelParts.size()) - 1; }

    ScreenFaults missing_;
};

}  // namespace game
