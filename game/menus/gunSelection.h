#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class Text;
}

namespace game {

// The board carousel: item 0 is free, item 1 costs 500 coins and item 2 1000; the chosen item
// goes into `GameManager::gunNum` (1..3) and the next build index loads 2 s later. "leftBtn" is
// the next-item arrow, "rightBtn" the previous one. A visit that finds no coins at all gives
// 100 and locks both paid items again.
class gunSelection : public engine::Behaviour<gunSelection> {
public:
    static void describe(engine::TypeBuilder<gunSelection>& type);

    static constexpr int itemCount = 3;
    static constexpr int item1Price = 500;
    static constexpr int item2Price = 1000;

    std::vector<engine::Ref<engine::GameObject>> hoverBoards;
    int rightCounter = 0;
    bool btnLCheck = false;
    bool btnRCheck = false;
    bool entry = false;
    bool selected = false;
    engine::Ref<engine::GameObject> unlockBtn;
    engine::Ref<engine::GameObject> gunLock;
    engine::Ref<engine::Text> coinsText;
    std::vector<engine::Ref<engine::GameObject>> warnings;
    std::vector<engine::Ref<engine::GameObject>> hoverWarning;

    void awake() override;
    void start() override;

    // Buttons.
    void up();
    void down();
    void unlockGun();
    void selectGun();
    void back();
    // Delayed calls.
    void onCompletelvlMove();
    void loadScene();
    void hideWarning();
    void hideHoverWarn();
    // Internal step, callable by name.
    void unLockBtnFunc();

private:
    void showItem(int item, bool shown);
    void setLockShown(bool shown);
    void buyItem(int price, int warning, void (*unlock)(int));

    ScreenFaults missing_;
};

}  // namespace game
