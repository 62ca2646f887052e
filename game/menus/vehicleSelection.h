#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"
#include "game/menus/shop_shared.h"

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
class vehicleSelection : public ShopScreen<vehicleSelection> {
public:
    static void describe(engine::TypeBuilder<vehicleSelection>& type);

    // The garage of the current scene, or null.
    static vehicleSelection* Instance();

    static constexpr int vehicleCount = 4;
    static constexpr const auto& ownershipKeys = gameConstants::cars;

    bool btnLCheck = false;
    bool btnRCheck = false;
    bool entry = false;
    bool selected = false;
    engine::Ref<engine::GameObject> cam;
    std::vector<glm::vec3> CamPositions;
    std::vector<glm::vec3> camRotations;
    std::vector<engine::Ref<engine::GameObject>> carSpecifications;
    std::vector<engine::Ref<engine::Text>> carPurchaseCoinsText;
    std::vector<engine::Ref<engine::Renderer>> shirtMesh;
    std::vector<std::shared_ptr<engine::Material>> shirtColor;

    void awake() override;
    void start() override;

    // Buttons.
    void up();
    void down();
    void loadScene();
    void back();
    // Delayed calls and tween completions.
    void onCompletelvlMove();
    void moveUp();
    void PlayNextScene();
    // Internal step, callable by name.
    void changeShirtColor();

    const std::vector<engine::Ref<engine::Text>>& priceLabels() const {
        return carPurchaseCoinsText;
    }

private:
    void flyCamera();
    void showSpecification(int vehicle, bool shown);

    ScreenFaults missing_;
};

}  // namespace game
