#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class AsyncLoad;
class Image;
class Slider;
class Sprite;
}  // namespace engine

namespace game {

// The mode screen: one of campaign (0), car football (1) and free mode (2) goes into the game
// state's mode flags; play opens the level screen, the football difficulty screen, or the free
// level in the background with a progress bar.
class modeHandler : public engine::Behaviour<modeHandler> {
public:
    static void describe(engine::TypeBuilder<modeHandler>& type);

    static constexpr int modeCount = 3;
    static constexpr int levelScreen = 5;
    static constexpr int gameplayScreen = 6;

    std::vector<engine::Ref<engine::Image>> btnImages;
    std::vector<std::shared_ptr<engine::Sprite>> btnSmipleImages;
    std::vector<std::shared_ptr<engine::Sprite>> btnPressedImages;
    int selectedLevel = 0;
    engine::Ref<engine::GameObject> popup;
    bool loading = false;
    engine::Ref<engine::GameObject> loadingProcess;
    engine::Ref<engine::Slider> loadingValue;
    std::shared_ptr<engine::AsyncLoad> load;

    void awake() override;
    void start() override;
    void update() override;

    void selectLevel(int selectedLevelNum);
    void levelLoad();
    void selectModeType(int modeNum);
    void crossBtnFunc();
    void goBack();
    void changeSprite(int btnNum);

private:
    ScreenFaults missing_;
};

}  // namespace game
