#pragma once

// Small helpers shared by the level controller's three source files (set-up, per-frame rules,
// results); not for other modules.

#include <limits>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/level/level_slots.h"
#include "game/play/gameControler.h"
#include "game/services/AdService.h"
#include "game/state/gameConstants.h"

namespace game::controller_detail {

inline constexpr int campaignReward = 250;
inline constexpr int campaignLevelCount = gameControler::freeModeSet;
inline constexpr int normalPreset = 1;
inline constexpr int slipperyPreset = 3;

inline int stored(std::string_view key) {
    return gameConstants::store().getInt(key);
}

// A stored level number as a table index. Stored values come from outside: the lowest int must
// not wrap around (it reads as no entry, like any level below 1).
inline int storedIndex(std::string_view key) {
    const int value = stored(key);
    return value > std::numeric_limits<int>::min() ? value - 1 : -1;
}

inline void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

inline void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* target = label.get()) {
        target->text = text;
    }
}

inline void setBehaviourPreset(int index) {
    engine::App::current().service<engine::VehicleSettings>().behaviourPreset = index;
}

inline void setMaxSpeed(const LevelEnemies& set, float speed) {
    for (const auto& car : set.eachLevelEnemies) {
        if (car) {
            if (auto* controller = car->getComponent<engine::VehicleController>()) {
                controller->maxSpeed = speed;
            }
        }
    }
}

inline void showBar(const engine::Ref<engine::Image>& bar, bool shown) {
    if (engine::Image* image = bar.get()) {
        image->gameObject().setActive(shown);
    }
}

inline void fillBar(const engine::Ref<engine::Image>& bar, float amount) {
    if (engine::Image* image = bar.get()) {
        image->setFillAmount(amount);
    }
}

inline AdService* adService() {
    return AdService::instance();
}

// The ground material a campaign level has when no power is running.
inline int normalGroundMaterial(int level) {
    if (level == 2) {
        return groundMat::ground2;
    }
    if (level == 9 || level == 10 || (level >= 12 && level <= 15)) {
        return groundMat::ground4;
    }
    return groundMat::ground;
}

}  // namespace game::controller_detail
