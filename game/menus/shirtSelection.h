#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class Material;
class ParticleSystem;
class Renderer;
class Text;
}  // namespace engine

namespace game {

// The shirt shop, the first screen after the main menu: the chosen colour goes into
// `GameManager::shirtColor` at once (owned or not), locked colours show their price and are
// bought with coins, a rewarded video pays 100 coins, and continuing plays the figure's "win"
// animation and loads the garage 1 s later.
class shirtSelection : public engine::Behaviour<shirtSelection> {
public:
    static void describe(engine::TypeBuilder<shirtSelection>& type);

    // The shop of the current scene, or null.
    static shirtSelection* Instance();

    static constexpr int colourCount = 5;

    engine::Ref<engine::Renderer> shirtMesh;
    std::vector<std::shared_ptr<engine::Material>> shirtColors;
    engine::Ref<engine::ParticleSystem> magicPart;
    std::vector<engine::Ref<engine::GameObject>> highLighters;
    std::vector<engine::Ref<engine::Text>> shirtPurchaseCoinsText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::GameObject> successMsg;
    engine::Ref<engine::GameObject> failedMsg;
    engine::Ref<engine::GameObject> internetMsg;
    bool loading = false;
    int rightCounter = 0;

    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void selectShirt(int shirtColor);
    void showWarnings();
    void purchase();
    void hideSuccessMsg();
    void hidefailedMsg();
    void hideHoverWarn();
    void ShowRewardedAd1();
    void LoadLevel();
    void goBack();
    void LockFunc();
    // Delayed call.
    void waitForNextLevel();
    // Rewarded-video steps.
    void Reward1();
    void Fail1();
    // Internal steps, callable by name.
    void checkHighlighter(int num);
    void activeCurrentPrice(int Number);
    // The price of colour `textNumber`; -1 when it has none (it cannot be bought).
    int convertTextToInt(int textNumber);

private:
    int ownership(int colour) const;

    ScreenFaults missing_;
};

}  // namespace game
