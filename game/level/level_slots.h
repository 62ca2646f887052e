#pragma once

// The fixed slots of the level controller's design-time tables, by name: the one place where
// their positions are set. The content generator reads these lists from this file
// (scripts/content_gen/slots.py) to order the tables it writes, so the scene file and the code
// cannot disagree. Each name is also the name of the object or asset in that slot.
namespace game {

// gameControler.popUps
namespace popup {
enum Slot : int {
    levelComplete,
    timeOver,
    levelFailed,
    pause,
    finalWin,
    rateUs,
    loading,
    steeringPanel,
};
}  // namespace popup

// gameControler.gameCanvas; controls and steering hold the on-screen driving controls
namespace canvas {
enum Slot : int {
    controls,
    hud,
    popups,
    steering,
};
}  // namespace canvas

// gameControler.groundMats
namespace groundMat {
enum Slot : int {
    ground,   // normal ground
    ice,      // the "slip" power
    mud,      // the "slowdown" power
    ground2,  // normal ground of campaign level 2
    ground4,  // normal ground of campaign levels 9, 10, 12 to 15 and of free mode
};
}  // namespace groundMat

}  // namespace game
