/*
 * Runs the garage: up and down move rightCounter between 0 and 3, swap the specification panels,
 * send the camera off and set the arrows. Each step holds entry until onCompletelvlMove, 0.1 s
 * later, has brought the price tag and the lock in line with the new vehicle. The inherited buying
 * steps work on the same rightCounter. loadScene accepts only an owned vehicle, stores it in
 * GameManager and sets selected, which blocks a second start and the way back while PlayNextScene
 * is due.
 */
#include "game/menus/vehicleSelection.h"

#include "engine/core/instance_slot.h"
#include "engine/device/DisplaySettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Text.h"
#include "game/menus/shop_shared.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void vehicleSelection::describe(engine::TypeBuilder<vehicleSelection>& type) {
    using T = vehicleSelection;
    describeShop(type);
    type.name("vehicleSelection")
        .field("btnLCheck", &T::btnLCheck)
        .field("btnRCheck", &T::btnRCheck)
        .field("entry", &T::entry)
        .field("selected", &T::selected)
        .field("cam", &T::cam)
        .field("CamPositions", &T::CamPositions)
        .field("camRotations", &T::camRotations)
        .field("carSpecifications", &T::carSpecifications)
        .field("carPurchaseCoinsText", &T::carPurchaseCoinsText)
        .field("shirtMesh", &T::shirtMesh)
        .field("shirtColor", &T::shirtColor)
        .method("up", &T::up)
        .method("down", &T::down)
        .method("loadScene", &T::loadScene)
        .method("back", &T::back)
        .method("onCompletelvlMove", &T::onCompletelvlMove)
        .method("moveUp", &T::moveUp)
        .method("PlayNextScene", &T::PlayNextScene)
        .method("changeShirtColor", &T::changeShirtColor);
}

vehicleSelection* vehicleSelection::Instance() {
    return engine::currentInstance<vehicleSelection>();
}

void vehicleSelection::awake() {
    const auto needed = static_cast<size_t>(vehicleCount);
    ScreenCheck(*this)
        .entries(CamPositions, "CamPositions", needed)
        .entries(camRotations, "camRotations", needed)
        .refs(carSpecifications, "carSpecifications", needed)
        .prices(carPurchaseCoinsText, "carPurchaseCoinsText", needed);
}

void vehicleSelection::start() {
    engine::setCurrentInstance(this);
    app().require<engine::DisplaySettings>().sleepTimeout = engine::DisplaySettings::neverSleep;
    selected = false;
    showBannerIfWanted();
    ownFirstOf(gameConstants::cars);
    setShown(lockImage, false);
    showCoins(coinsText);
    resumeTime(app());
    if (gameConstants::playBgSound()) {
        setMusicVolume(app(), 1.0f, missing_);
    }
    entry = btnLCheck = btnRCheck = false;
    setArrow(*this, "rightBtn", false, 0.0f, missing_);
    // The colour chosen in the shirt shop lives in GameManager, so the drivers have to be dressed
    // from it again in this scene.
    changeShirtColor();
}

void vehicleSelection::showSpecification(int vehicle, bool shown) {
    if (vehicle >= 0 && static_cast<size_t>(vehicle) < carSpecifications.size()) {
        setShown(carSpecifications[static_cast<size_t>(vehicle)], shown);
    }
}

// The move ends in `moveUp`; the turn runs beside it. New tweens replace running ones, so a
// step taken while the camera still flies takes over from where it is.
void vehicleSelection::flyCamera() {
    engine::GameObject* camera = cam.get();
    if (camera == nullptr) {
        missing_.report(log(), gameObject().path() + ": vehicleSelection.cam is not set");
        return;
    }
    // up and down change rightCounter before calling here and keep it from 0 to 3, which is why
    // awake asks for four positions and four rotations.
    const auto index = static_cast<size_t>(rightCounter);
    engine::TweenOptions move;
    move.target = CamPositions[index];
    move.duration = 1.0f;
    move.ease = engine::EaseType::easeOutBack;
    move.local = true;
    // The completion is given by name, so this string has to match the one registered in describe.
    move.onComplete = "moveUp";
    move.onCompleteTarget = gameObject();
    engine::tween::moveTo(*camera, move);
    engine::TweenOptions turn;
    turn.target = camRotations[index];
    turn.duration = 1.0f;
    turn.local = true;
    engine::tween::rotateTo(*camera, turn);
}

void vehicleSelection::up() {
    // The last vehicle also stops the step: the arrow's state alone must not decide a read.
    if (rightCounter < 0 || entry || btnRCheck || rightCounter >= vehicleCount - 1) {
        return;
    }
    buttonSound();
    // Set before the step so that a second press is refused until onCompletelvlMove clears it 0.1
    // s later. The camera needs 1 s, so the next step can come in mid-flight.
    entry = true;
    showSpecification(rightCounter, false);
    ++rightCounter;
    showSpecification(rightCounter, true);
    flyCamera();
    // Stepping from 2 to 3 reaches the last vehicle: the next arrow goes off and btnRCheck closes
    // this method until down reopens it. The test against 0 below brings the previous arrow back
    // after the first step.
    if (rightCounter == vehicleCount - 1) {
        setArrow(*this, "leftBtn", false, 0.0f, missing_);
        btnRCheck = true;
    }
    if (rightCounter > 0) {
        setArrow(*this, "rightBtn", true, 1.0f, missing_);
        btnLCheck = false;
    }
    invoke(&vehicleSelection::onCompletelvlMove, 0.1f);
}

void vehicleSelection::down() {
    // The first vehicle also stops the step (btnLCheck is false at start).
    if (rightCounter > 5 || btnLCheck || entry || rightCounter <= 0) {
        return;
    }
    buttonSound();
    entry = true;
    --rightCounter;
    showSpecification(rightCounter, true);
    // rightCounter has already dropped, so the vehicle just left is one above it: from 3 to 2,
    // panel 3 is hidden.
    showSpecification(rightCounter + 1, false);
    flyCamera();
    if (rightCounter == 0) {
        setArrow(*this, "rightBtn", false, 0.0f, missing_);
        btnLCheck = true;
    }
    // A step down lands on 2 at the highest, so each one brings the next arrow back.
    if (rightCounter <= 2) {
        setArrow(*this, "leftBtn", true, 1.0f, missing_);
        btnRCheck = false;
    }
    invoke(&vehicleSelection::onCompletelvlMove, 0.1f);
}

void vehicleSelection::onCompletelvlMove() {
    activeCurrentPrice(rightCounter);
    LockFunc();
    entry = false;
}

void vehicleSelection::moveUp() {
    entry = false;
}

void vehicleSelection::loadScene() {
    // A state of 0, never stored, is refused just like 1, locked.
    if (ownership(rightCounter) != 2 || selected) {
        return;
    }
    selected = true;
    buttonSound();
    // Taken at the press, so a step made during the 2 s wait does not change the vehicle handed
    // on.
    GameManager::Instance().CarNumber = rightCounter;
    invoke(&vehicleSelection::PlayNextScene, 2.0f);
}

void vehicleSelection::PlayNextScene() {
    gameConstants::loadNextLevel(scene().buildIndex());
}

void vehicleSelection::back() {
    if (selected) {
        return;
    }
    buttonSound();
    gameConstants::loadPreviousScene(scene().buildIndex());
}

void vehicleSelection::changeShirtColor() {
    const int colour = GameManager::Instance().shirtColor;
    // awake does not ask for a length of shirtColor, so the range is tested here: colour 4 needs
    // five materials.
    if (colour < 0 || static_cast<size_t>(colour) >= shirtColor.size()) {
        missing_.report(log(), gameObject().path() + ": no shirt material for colour " +
                                   std::to_string(colour) + "; the drivers keep theirs");
        return;
    }
    for (const auto& mesh : shirtMesh) {
        if (mesh) {
            mesh->setMaterial(shirtColor[static_cast<size_t>(colour)]);
        }
    }
}

}  // namespace game
