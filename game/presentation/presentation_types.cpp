/*
 * Fills a type registry with the presentation component classes in a single call to
 * registerPresentationTypes, which keeps no state of its own. Classes such as repeattex hold their
 * name and field list in a static describe function, so the list here only decides which classes
 * take part.
 */
#include "game/presentation/presentation_types.h"

#include "game/presentation/CameraFollowScript.h"
#include "game/presentation/ConstantHighlighting.h"
#include "game/presentation/RotationController.h"
#include "game/presentation/Swipe.h"
#include "game/presentation/TouchControl.h"
#include "game/presentation/UIopacityHandler.h"
#include "game/presentation/assignRotation.h"
#include "game/presentation/circleDraw.h"
#include "game/presentation/collideParticles.h"
#include "game/presentation/createGizmo.h"
#include "game/presentation/emissionHandler.h"
#include "game/presentation/handleHighlighter.h"
#include "game/presentation/lookAtPlayer.h"
#include "game/presentation/makeChild.h"
#include "game/presentation/nofog.h"
#include "game/presentation/particleController.h"
#include "game/presentation/repeattex.h"
#include "game/presentation/rotRollerTyres.h"
#include "game/presentation/rotateHandle.h"
#include "game/presentation/rotateMap.h"

namespace game {

// A new component needs both an include above and an entry here; with the include alone this
// function leaves it unregistered.
void registerPresentationTypes(engine::TypeRegistry& types) {
    types.add<handleHighlighter>();
    types.add<CameraFollowScript>();
    types.add<TouchControl>();
    types.add<Swipe>();
    types.add<rotateHandle>();
    types.add<rotateMap>();
    types.add<lookAtPlayer>();
    types.add<UIopacityHandler>();
    types.add<emissionHandler>();
    types.add<ConstantHighlighting>();
    types.add<particleController>();
    // Spelt with one "l" fewer than the class before it: these are two separate types, and each
    // needs its own entry.
    types.add<particleControler2>();
    types.add<repeattex>();
    types.add<nofog>();
    types.add<circleDraw>();
    types.add<RotationController>();
    types.add<collideParticles>();
    types.add<assignRotation>();
    types.add<makeChild>();
    types.add<rotRollerTyres>();
    types.add<createGizmo>();
}

}  // namespace game
