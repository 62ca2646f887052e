#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

class gameControler;

enum class movingType { x = 0, y = 1, z = 2, xy = 3, xz = 4, yz = 5, xyz = 6 };
enum class movementType { linear = 0, pinpong = 1 };
enum class permission { withOut = 0, with = 1 };

// Moves its object along chosen local axes to `pos`: once (then "manageTween" is called on the
// object) or back and forth for ever; as soon as it is enabled, or when the player object comes
// within 10 units (once per enabling).
class moveTween : public engine::Behaviour<moveTween> {
public:
    static void describe(engine::TypeBuilder<moveTween>& type);

    static constexpr float approachRadius = 10.0f;

    void onEnable() override;
    void update() override;

    void moveObject();
    void manageTween();
    engine::Task startTires();

    movingType direction = movingType::x;
    glm::vec3 pos{0.0f};
    float timeTaken = 1.0f;
    float delay = 0.0f;
    float distance = approachRadius;
    bool once = false;
    movementType movement = movementType::linear;
    permission permissionType = permission::withOut;
    engine::Ref<gameControler> GameControler;
    std::string newTag;
    bool assignTag = false;
    bool rotateTires = false;

private:
    void tagFirstChild(const std::string& tag);
};

}  // namespace game
