/*
 * Turns a press on a mode button into a flag in GameManager, then uses the flags to decide which
 * scene play opens. awake() checks the image tables, selectLevel() sets flags and sprites, and
 * levelLoad() or selectModeType() starts the move to the next scene. From then on `loading` blocks
 * further choices until start() clears it. Loads that run in the background leave their handle in
 * `load`, from which update() moves the progress bar.
 */
#include "game/menus/modeHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void modeHandler::describe(engine::TypeBuilder<modeHandler>& type) {
    using T = modeHandler;
    type.name("modeHandler")
        .field("btnImages", &T::btnImages)
        .field("btnSmipleImages", &T::btnSmipleImages)
        .field("btnPressedImages", &T::btnPressedImages)
        .field("selectedLevel", &T::selectedLevel)
        .field("popup", &T::popup)
        .field("loading", &T::loading)
        .field("loadingProcess", &T::loadingProcess)
        .field("loadingValue", &T::loadingValue)
        .method("selectLevel", &T::selectLevel)
        .method("levelLoad", &T::levelLoad)
        .method("selectModeType", &T::selectModeType)
        .method("crossBtnFunc", &T::crossBtnFunc)
        .method("goBack", &T::goBack)
        .method("changeSprite", &T::changeSprite);
}

void modeHandler::awake() {
    // changeSprite() uses one index for all three tables, so both sprite tables must be at least
    // as long as btnImages, even when that exceeds modeCount. Only their length is checked, not
    // whether a sprite is set.
    ScreenCheck(*this)
        .refs(btnImages, "btnImages", modeCount)
        .entries(btnSmipleImages, "btnSmipleImages", btnImages.size())
        .entries(btnPressedImages, "btnPressedImages", btnImages.size());
}

void modeHandler::start() {
    showBannerIfWanted();
    loading = false;
    resumeTime(app());
    if (gameConstants::playBgSound()) {
        setMusicVolume(app(), gameConstants::store().getFloat(gameConstants::gameVolume), missing_);
    }
    // Resets this field only. The GameManager flags, which levelLoad() goes by, keep their values.
    selectedLevel = 0;
}

void modeHandler::update() {
    const GameManager& state = GameManager::Instance();
    // `loading` alone is not enough: levelLoad() also sets it when it opens the football scene
    // directly, and then there is no load handle to read.
    if (loading && (state.rocketLeagueMode || state.freeMode) && load && loadingValue) {
        loadingValue->setValue(load->progress() + 0.1f);
    }
}

void modeHandler::selectLevel(int selectedLevelNum) {
    // The screen is on its way to the chosen mode's next screen, which reads the flags: a mode
    // pressed now (a second finger, a tap before the load lands) would open it in another mode.
    if (loading) {
        return;
    }
    buttonSound();
    selectedLevel = selectedLevelNum;
    GameManager& state = GameManager::Instance();
    // In range, exactly one flag ends up true: 1 gives false, true, false. Any other number leaves
    // the flags alone, and changeSprite() then shows each button unpressed.
    if (selectedLevelNum >= 0 && selectedLevelNum < modeCount) {
        state.carrierMode = selectedLevelNum == 0;
        state.rocketLeagueMode = selectedLevelNum == 1;
        state.freeMode = selectedLevelNum == 2;
    }
    changeSprite(selectedLevelNum);
}

void modeHandler::changeSprite(int btnNum) {
    // Goes through the whole list so that the button pressed before returns to its plain sprite.
    for (size_t index = 0; index < btnImages.size(); ++index) {
        if (btnImages[index]) {
            btnImages[index]->sprite = static_cast<int>(index) == btnNum ? btnPressedImages[index]
                                                                         : btnSmipleImages[index];
        }
    }
}

void modeHandler::levelLoad() {
    if (loading) {
        return;
    }
    buttonSound();
    const GameManager& state = GameManager::Instance();
    // The flags are tested in a fixed order. With none set, only the click is heard and `loading`
    // stays false, so a mode can still be chosen.
    if (state.carrierMode) {
        loading = true;
        gameConstants::loadSpecificScene(levelScreen);
    } else if (state.freeMode) {
        // Both keys are written before the load begins, so they are in place whenever the new
        // scene starts.
        storeInt(gameConstants::freeModeCurrentLevel, 1);
        storeInt(gameConstants::freeModeLevel, 1);
        setShown(loadingProcess, true);
        loading = true;
        load = loadInBackground(app(), gameplayScreen);
    } else if (state.rocketLeagueMode) {
        loading = true;
        gameConstants::loadNextLevel(scene().buildIndex());
    }
}

void modeHandler::selectModeType(int modeNum) {
    if (loading) {
        return;
    }
    // Difficulties count from 1, unlike the modes, which count from 0. A refusal comes before
    // `loading` is set, so the player can choose again.
    if (modeNum < 1 || modeNum > modeCount) {
        // The arena and the match time of the football level are read from this stored value.
        missing_.report(log(), gameObject().path() + ": no football difficulty " +
                                   std::to_string(modeNum) + "; the choice is ignored");
        return;
    }
    loading = true;
    buttonSound();
    storeInt(gameConstants::rocketModeCurrentLevel, modeNum);
    storeInt(gameConstants::rocketModeLevel, modeNum);
    setShown(loadingProcess, true);
    load = loadInBackground(app(), levelScreen);
}

void modeHandler::crossBtnFunc() {
    // Once a load has begun the popup stays as it is.
    if (!loading) {
        buttonSound();
        setShown(popup, false);
    }
}

void modeHandler::goBack() {
    buttonSound();
    gameConstants::loadPreviousScene(scene().buildIndex());
}

}  // namespace game
