#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class Collider;
}

namespace game {

class gameControler;

// Look-ups shared by the mission components.

// The object that stands for what a collider belongs to: the owner of its body, or the
// collider's own object when it has none.
engine::GameObject& bodyObjectOf(const engine::Collider& collider);

// The collider's own object or the object owning its body carries `tag`: a car's tag sits on its
// root, a knife's on the blade itself.
bool tagged(const engine::Collider& collider, std::string_view tag);

// The level is lost, won or out of time.
bool levelEnded(const gameControler& level);

// Reports a content fault met during play once per reporter, as an error line, and goes on.
class MissionFaults {
public:
    void error(engine::Component& who, const std::string& text);

private:
    std::vector<std::string> said_;
};

// The level controller, or null with one error line from `who`.
gameControler* missionLevel(engine::Component& who, MissionFaults& once);

// Plays the audio source of the scene object `name`; a missing one is reported once.
void playNamedSound(engine::Component& who, std::string_view name, MissionFaults& once);

// Which bodies are inside a trigger volume. A car carries several colliders, and each reports
// its own enter and exit: a volume acts on a body when its first collider comes in and when its
// last one leaves, not once per collider.
class BodiesInside {
public:
    // True when this collider brings its body in.
    bool enter(const engine::Collider& collider);
    // True when this collider was the body's last one inside.
    bool exit(const engine::Collider& collider);
    bool empty() const;

private:
    struct Entry {
        engine::Ref<engine::GameObject> body;
        int colliders = 0;
    };
    std::vector<Entry> inside_;
};

}  // namespace game
