#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/menus/menu_shared.h"

namespace engine {
class AsyncLoad;
class Slider;
}  // namespace engine

namespace game {

// The car-football difficulty screen: highlights the stored difficulty, but plays `diffType`,
// which starts at 1 whatever is highlighted; play loads the gameplay scene in the background.
class bumperKickMode : public engine::Behaviour<bumperKickMode> {
public:
    static void describe(engine::TypeBuilder<bumperKickMode>& type);

    static constexpr int gameplayScreen = 6;

    std::vector<engine::Ref<engine::GameObject>> highLighter;
    engine::Ref<engine::GameObject> loadingProcess;
    engine::Ref<engine::Slider> loadingValue;
    bool loading = false;
    std::shared_ptr<engine::AsyncLoad> load;
    int diffType = 1;

    void awake() override;
    void start() override;
    void update() override;

    void SelectDifficulty(int type);
    void loadModeType();
    void goBack();

private:
    ScreenFaults missing_;
};

}  // namespace game
