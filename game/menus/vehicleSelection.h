#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class Material;
class Renderer;
class Text;
}  // namespace engine

namespace game {

// The garage screen: steps through four parked vehicles with two arrows while the camera flies
// between them, sells locked ones for coins, pays 100 coins for a rewarded video, and puts the
// chosen owned vehicle into `GameManager::CarNumber` before loading the mode screen 2 s later.
// "leftBtn" is the next-vehicle arrow, "rightBtn" the previous one.
class vehicleSelection : public engine::Behaviour<vehicleSelection> {
public:
    static void describe(engine::TypeBuilder<vehicleSelection>& type);

    // The garage of the current scene, or null.
    static vehicleSelection* Instance();

    static constexpr int vehicleCount = 4;

    int rightCounter = 0;
    bool btnLCheck = false;
    bool btnRCheck = false;
    bool entry = false;
    bool selected = false;
    engine::Ref<engine::GameObject> cam;
    std::vector<glm::vec3> CamPositions;
    std::vector<glm::vec3> camRotations;
    std::vector<engine::Ref<engine::GameObject>> carSpecifications;
    std::vector<engine::Ref<engine::Text>> carPurchaseCoinsText;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> successMsg;
    engine::Ref<engine::GameObject> failedMsg;
    engine::Ref<engine::GameObject> internetMsg;
    std::vector<engine::Ref<engine::Renderer>> shirtMesh;
    std::vector<std::shared_ptr<engine::Material>> shirtColor;

    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void up();
    void down();
    void showWarnings();
    void purchase();
    void hideSuccessMsg();
    void hidefailedMsg();
    void hideHoverWarn();
    void ShowRewardedAd1();
    void loadScene();
    void back();
    // Delayed calls and tween completions.
    void onCompletelvlMove();
    void moveUp();
    void PlayNextScene();
    // Rewarded-video steps.
    void Reward1();
    void Fail1();
    // Internal steps, callable by name.
    void changeShirtColor();
    void activeCurrentPrice(int Number);
    void LockFunc();
    // The price of vehicle `textNumber`; -1 when it has none (it cannot be bought).
    int convertTextToInt(int textNumber);

private:
    int ownership(int vehicle) const;
    void flyCamera();
    void showSpecification(int vehicle, bool shown);

    ScreenFaults missing_;
};

}  // namespace game
