/*
 * Walks a prisoner round a list of points using the navigation agent. awake sets off on the first
 * leg, and update asks GotoNextPoint for another whenever the current one is nearly done. walking_
 * joins the two: once it is false, update asks for nothing more.
 */
#include "game/missions/prisonerPatroling.h"

#include "game/play/gameControler.h"

namespace game {

void prisonerPatroling::describe(engine::TypeBuilder<prisonerPatroling>& type) {
    type.name("prisonerPatroling")
        .field("destPoint", &prisonerPatroling::destPoint)
        .field("lastPoint", &prisonerPatroling::lastPoint)
        .field("agent", &prisonerPatroling::agent)
        .field("GameControler", &prisonerPatroling::GameControler)
        .field("points", &prisonerPatroling::points)
        .method("GotoNextPoint", &prisonerPatroling::GotoNextPoint);
}

void prisonerPatroling::awake() {
    GameControler = gameControler::Instance();
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    if (!agent) {
        throw engine::Error("level build: prisonerPatroling on \"" + gameObject().path() +
                            "\" needs a NavMeshAgent on its object");
    }
    agent->autoBraking = false;
    GotoNextPoint();
}

void prisonerPatroling::update() {
    // pathPending is tested before remainingDistance, so arrival is not judged while the route is
    // still being worked out.
    if (walking_ && agent && !agent->pathPending() && agent->remainingDistance() < arrivedWithin) {
        GotoNextPoint();
    }
}

void prisonerPatroling::GotoNextPoint() {
    const int count = static_cast<int>(points.size());
    if (count == 0) {
        // Nothing to walk to: the prisoner stands where it is.
        faults_.error(*this, "the patrol has no points");
        walking_ = false;
        return;
    }
    // One point: walk there once and stand; no other point exists to go on to.
    const int next = count == 1 ? 0 : (lastPoint + 1) % count;
    // With a single point, the first call finds walking_ false and sets off; the call on arrival
    // finds it true and ends the walk.
    if (count == 1 && walking_) {
        walking_ = false;
        return;
    }
    // With three points and lastPoint at 0, the calls give 1, 2, 0, 1, so the walk begins at the
    // second point of the list.
    destPoint = next;
    lastPoint = destPoint;
    engine::GameObject* point = points[static_cast<size_t>(destPoint)].get();
    if (point == nullptr) {
        faults_.error(*this, "patrol point " + std::to_string(destPoint) + " is gone");
        walking_ = false;
        return;
    }
    // A refused destination leaves walking_ false, which ends the patrol just as a missing point
    // does.
    walking_ = agent->setDestination(point->transform().position());
}

}  // namespace game
