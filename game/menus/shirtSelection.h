#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"
#include "game/menus/shop_shared.h"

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
class shirtSelection : public ShopScreen<shirtSelection> {
public:
    static void describe(engine::TypeBuilder<shirtSelection>& type);

    // The shop of the current scene, or null.
    static shirtSelection* Instance();

    static constexpr int colourCount = 5;
    static constexpr const auto& ownershipKeys = gameConstants::shirts;

    engine::Ref<engine::Renderer> shirtMesh;
    std::vector<std::shared_ptr<engine::Material>> shirtColors;
    engine::Ref<engine::ParticleSystem> magicPart;
    std::vector<engine::Ref<engine::GameObject>> highLighters;
    std::vector<engine::Ref<engine::Text>> shirtPurchaseCoinsText;
    bool loading = false;

    void awake() override;
    void start() override;

    // Buttons.
    void selectShirt(int shirtColor);
    void LoadLevel();
    void goBack();
    // Delayed call.
    void waitForNextLevel();
    // Internal steps, callable by name.
    void checkHighlighter(int num);

    const std::vector<engine::Ref<engine::Text>>& priceLabels() const {
        return shirtPurchaseCoinsText;
    }

private:
    ScreenFaults missing_;
};

}  // namespace game
