/*
 * Lets the player pick a difficulty and starts the gameplay scene with it. SelectDifficulty()
 * changes only diffType and the highlight; loadModeType() writes the choice to the store and
 * begins the background load, whose progress update() copies to the slider. loading joins the last
 * two: it blocks a second start and turns the slider updates on.
 */
#include "game/menus/bumperKickMode.h"

#include "engine/ui/Slider.h"
#include "game/state/gameConstants.h"

namespace game {

void bumperKickMode::describe(engine::TypeBuilder<bumperKickMode>& type) {
    using T = bumperKickMode;
    type.name("bumperKickMode")
        .field("highLighter", &T::highLighter)
        .field("loadingProcess", &T::loadingProcess)
        .field("loadingValue", &T::loadingValue)
        .field("loading", &T::loading)
        .field("diffType", &T::diffType)
        .method("SelectDifficulty", &T::SelectDifficulty)
        .method("loadModeType", &T::loadModeType)
        .method("goBack", &T::goBack);
}

void bumperKickMode::awake() {
    ScreenCheck(*this).refs(highLighter, "highLighter", 3);
}

void bumperKickMode::start() {
    loading = false;
    diffType = 1;
    // A stored 0 becomes 1, so a first visit opens with the first difficulty chosen.
    if (storedInt(gameConstants::rocketModeCurrentLevel) == 0) {
        storeInt(gameConstants::rocketModeCurrentLevel, 1);
    }
    // A stored difficulty beyond the highlights shows none. The one shown is the one play plays:
    // diffType stayed 1 under the highlight of another.
    const int stored = storedInt(gameConstants::rocketModeCurrentLevel);
    if (stored >= 1 && static_cast<size_t>(stored) <= highLighter.size()) {
        // Difficulties count from 1 and highlights from 0: a stored 2 shows entry 1 and sets
        // diffType to 2. The other entries are not hidden here, so they keep the state the scene
        // gave them.
        setShown(highLighter[static_cast<size_t>(stored - 1)], true);
        diffType = stored;
    }
    showBannerIfWanted();
}

void bumperKickMode::update() {
    if (loading && load && loadingValue) {
        // The bar runs 0.1 ahead of the reported progress: 0.5 is shown as 0.6.
        loadingValue->setValue(load->progress() + 0.1f);
    }
}

void bumperKickMode::SelectDifficulty(int type) {
    if (type < 1 || static_cast<size_t>(type) > highLighter.size()) {
        // Play stores this value, and the football level picks its arena by it.
        missing_.report(log(), gameObject().path() + ": no difficulty " + std::to_string(type) +
                                   "; the choice is ignored");
        return;
    }
    buttonSound();
    diffType = type;
    showOnly(highLighter, type - 1);
}

void bumperKickMode::loadModeType() {
    if (loading) {
        return;
    }
    loading = true;
    buttonSound();
    // Both keys get the same number, and before the load begins, so the next scene can read the
    // choice as soon as it starts.
    storeInt(gameConstants::rocketModeCurrentLevel, diffType);
    storeInt(gameConstants::rocketModeLevel, diffType);
    setShown(loadingProcess, true);
    load = loadInBackground(app(), gameplayScreen);
    showInterstitialIfWanted();
}

void bumperKickMode::goBack() {
    buttonSound();
    gameConstants::loadPreviousScene(scene().buildIndex());
}

}  // namespace game
