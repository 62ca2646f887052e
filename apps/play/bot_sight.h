#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "apps/play/component_kinds.h"
#include "engine/core/app.h"

namespace engine {
class BoxCollider;
class MobileDriveInput;
class VehicleController;
}  // namespace engine

namespace game {
class barrierDamage;
class fireControl;
class powerUpScript;
class spikeshandler;
}  // namespace game

namespace play {

// A box the bot steers around, flat on the ground: barriers, fire and spikes.
struct Hazard {
    engine::Ref<engine::GameObject> object;
    glm::vec2 halfSize{0.0f};  // x and z half extents in the world, before turning
};

// A power-up pickup on the track and the power it gives.
struct Pickup {
    engine::Ref<engine::GameObject> object;
    int power = 0;  // powerUpScript::powerType
};

// What the bot can see of a scene: the cars, the hazards, the pickups, the on-screen driving
// controls and a mission's route, found again only when objects or components come or go.
class BotSight {
public:
    using Kinds = ComponentKinds<engine::VehicleController, engine::BoxCollider,
                                 game::barrierDamage, game::fireControl, game::spikeshandler,
                                 game::powerUpScript, engine::MobileDriveInput>;

    void refresh(engine::Scene& scene);

    const std::vector<engine::Ref<engine::GameObject>>& cars() const { return cars_; }
    const std::vector<Hazard>& hazards() const { return hazards_; }
    const std::vector<Pickup>& pickups() const { return pickups_; }
    const std::vector<engine::Ref<engine::GameObject>>& route() const { return route_; }
    // The first enabled driving controls on an active object, or null.
    engine::MobileDriveInput* controls() const;
    // True once after a new scene was seen.
    bool takeNewScene();

private:
    std::vector<engine::Ref<engine::GameObject>> cars_;
    std::vector<Hazard> hazards_;
    std::vector<Pickup> pickups_;
    std::vector<engine::Ref<engine::GameObject>> route_;
    // Every driving controls component, active or not, in the scene's order.
    std::vector<engine::Ref<engine::MobileDriveInput>> controls_;
    Kinds kinds_;
    // The scene's contents version the lists were made at (none yet: the largest value).
    std::uint64_t scannedVersion_ = UINT64_MAX;
    int64_t sceneLoad_ = -1;  // the scene manager's count of loads the lists were made in
    bool newScene_ = false;
};

// The point where the flat segment from `from` to `to` first enters `hazard`'s box grown by
// `margin` on every side, as a share of the segment (0..1); nothing when it misses.
std::optional<float> segmentEntersHazard(const Hazard& hazard, const glm::vec3& from,
                                         const glm::vec3& to, float margin);

// The corners of `hazard`'s box grown by `margin`, in the world, flat.
std::vector<glm::vec3> hazardCorners(const Hazard& hazard, float margin);

}  // namespace play
