#include <gtest/gtest.h>

#include "apps/desktop/chase_camera.h"
#include "tests/support/test_app.h"

namespace desktop_test {
namespace {

// Where a world point lands across the picture: -1 the left edge, 1 the right.
float acrossScreen(const desktop::View& view, const glm::vec3& point) {
    const glm::vec4 clip = view.viewProjection(16.0f / 9.0f) * glm::vec4(point, 1.0f);
    return clip.x / clip.w;
}

class ViewTest : public testing_support::AppTest {};

// What lies on a camera's right (its transform's right(), where a car steered right goes) shows
// on the right of the picture. The views drew the world mirrored: a car steered right turned
// left on the screen, and the minimap showed east on the west.
TEST_F(ViewTest, TheCamerasRightIsThePicturesRight) {
    struct Case {
        const char* name;
        glm::vec3 angles;
    };
    for (const Case c : {Case{"looking north", {0, 0, 0}}, Case{"looking east", {0, 90, 0}},
                         Case{"looking down", {90, 0, 0}}, Case{"tilted", {20, 150, 0}}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = make("camera");
        object.transform().setEulerAngles(c.angles);
        const auto& camera = object.addComponent<engine::Camera>();
        const desktop::View view = desktop::cameraView(camera);
        const engine::Transform& at = object.transform();
        const glm::vec3 ahead = at.position() + at.forward() * 10.0f;
        EXPECT_GT(acrossScreen(view, ahead + at.right() * 2.0f), 0.1f);
        EXPECT_LT(acrossScreen(view, ahead - at.right() * 2.0f), -0.1f);
    }
}

TEST_F(ViewTest, TheChaseViewShowsTheCarsRightOnTheRight) {
    engine::GameObject& car = make("car");
    car.transform().setEulerAngles({0, 60, 0});
    desktop::ChaseCamera chase;
    const desktop::View view = chase.follow(car.transform(), 1.0f / 60.0f);
    const glm::vec3 ahead = car.transform().position() + car.transform().forward() * 10.0f;
    EXPECT_GT(acrossScreen(view, ahead + car.transform().right() * 2.0f), 0.1f);
}

}  // namespace
}  // namespace desktop_test
