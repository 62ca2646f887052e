/*
 * Gives the mission components common answers to three questions: which object a collider stands
 * for, whether the level is decided, and how to report missing content. Tag tests and body
 * counting both go through bodyObjectOf, so they treat the many colliders of one car as one thing.
 * The sound and controller look-ups report through the caller's MissionFaults and let play go on.
 */
#include "game/missions/mission_shared.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/gameControler.h"

namespace game {

engine::GameObject& bodyObjectOf(const engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody()) {
        return body->gameObject();
    }
    return collider.gameObject();
}

bool tagged(const engine::Collider& collider, std::string_view tag) {
    return collider.gameObject().compareTag(tag) || bodyObjectOf(collider).compareTag(tag);
}

bool levelEnded(const gameControler& level) {
    return level.gameOver || level.gameWin || level.timeOver;
}

void MissionFaults::error(engine::Component& who, const std::string& text) {
    // Faults are matched by their full text, so one reporter can still report different faults,
    // each once.
    if (std::find(said_.begin(), said_.end(), text) != said_.end()) {
        return;
    }
    said_.push_back(text);
    who.log().error(std::string(who.type().name) + " on " + who.gameObject().path() + ": " + text);
}

gameControler* missionLevel(engine::Component& who, MissionFaults& once) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        once.error(who, "the scene has no level controller");
    }
    // May be null even after the report, so callers must test it.
    return level;
}

void playNamedSound(engine::Component& who, std::string_view name, MissionFaults& once) {
    engine::GameObject* object = who.scene().find(name);
    auto* source = object != nullptr ? object->getComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        once.error(who, "no active \"" + std::string(name) + "\" audio source in the scene");
        return;
    }
    source->play();
}

bool BodiesInside::enter(const engine::Collider& collider) {
    engine::GameObject* body = &bodyObjectOf(collider);
    // Entries whose body is gone are dropped here, since such a body may never send its exits.
    std::erase_if(inside_, [](const Entry& entry) { return !entry.body; });
    for (Entry& entry : inside_) {
        if (entry.body == body) {
            ++entry.colliders;
            return false;
        }
    }
    inside_.push_back({body, 1});
    return true;
}

bool BodiesInside::exit(const engine::Collider& collider) {
    engine::GameObject* body = &bodyObjectOf(collider);
    for (auto entry = inside_.begin(); entry != inside_.end(); ++entry) {
        if (entry->body == body) {
            // A car with three colliders returns true, false, false on the way in and false,
            // false, true on the way out, as the count goes from 3 to 0.
            if (--entry->colliders > 0) {
                return false;
            }
            inside_.erase(entry);
            return true;
        }
    }
    // An exit without its enter (the volume was switched on around the body): act on it.
    return true;
}

bool BodiesInside::empty() const {
    // Entries of bodies that are gone may still be in the list until the next enter, so only live
    // ones count.
    return std::none_of(inside_.begin(), inside_.end(),
                        [](const Entry& entry) { return static_cast<bool>(entry.body); });
}

}  // namespace game
