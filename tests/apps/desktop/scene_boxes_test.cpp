/*
 * Builds small scenes and checks the list of boxes that sceneBoxes makes from them: which objects
 * get one, and with what size, place, colour and shape. Each test sets up objects through the
 * fixture, calls sceneBoxes and reads the results by index, so the checks also rely on boxes
 * coming in the order the objects were made. Size and centre are taken back out of each box's
 * model matrix by the helpers.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "apps/desktop/scene_boxes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/test_app.h"

namespace desktop_test {
namespace {

using engine::GameObject;

class SceneBoxesTest : public testing_support::AppTest {
protected:
    std::shared_ptr<engine::Material> paint(engine::Color color) {
        auto material = std::make_shared<engine::Material>();
        material->color = color;
        return material;
    }

    // Only the bounds are filled in, with no vertices, as the box extent is taken from the bounds
    // alone.
    std::shared_ptr<engine::Mesh> mesh(glm::vec3 center, glm::vec3 size) {
        auto made = std::make_shared<engine::Mesh>();
        made->bounds = {center, size};
        return made;
    }
};

glm::vec3 boxSize(const desktop::DrawBox& box) {
    // The first three columns are the box's axes scaled by its extents, so their lengths give the
    // size even when the box is turned.
    return {glm::length(glm::vec3(box.model[0])), glm::length(glm::vec3(box.model[1])),
            glm::length(glm::vec3(box.model[2]))};
}

glm::vec3 boxCenter(const desktop::DrawBox& box) {
    // The fourth column is the translation, which is the centre because the box shape is centred
    // on its own origin.
    return glm::vec3(box.model[3]);
}

// Matrix products round, so positions and sizes are compared within a tolerance, while colours
// elsewhere are compared exactly.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneBoxesTest, ExtentComesFromMeshBoundsThenColliderAndIsPlacedByTheTransform) {
    GameObject& wall = make("wall");
    wall.transform().setPosition({10.0f, 1.0f, 0.0f});
    wall.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    auto& collider = wall.addComponent<engine::BoxCollider>();
    collider.size = {1.0f, 3.0f, 140.0f};
    collider.center = {0.0f, 0.5f, 0.0f};
    GameObject& ball = make("ball");
    ball.addComponent<engine::SphereCollider>().radius = 1.5f;
    ball.addComponent<engine::MeshFilter>().mesh = mesh({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject& pole = make("pole");
    auto& capsule = pole.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 3.0f;

    const auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 3u);
    // Collider size times scale: 1 x 2 = 2 across, with 3 and 140 unchanged. The collider's centre
    // is added to the position, so y is 1 + 0.5 = 1.5.
    expectNear(boxSize(boxes[0]), {2.0f, 3.0f, 140.0f});
    expectNear(boxCenter(boxes[0]), {10.0f, 1.5f, 0.0f});
    // The mesh bounds win over the sphere, which would have given 3 across and a centre at the
    // origin.
    expectNear(boxSize(boxes[1]), {2.0f, 2.0f, 2.0f});
    expectNear(boxCenter(boxes[1]), {0.0f, 1.0f, 0.0f});
    // A capsule is as wide as twice its radius, 2 x 0.25 = 0.5, and its height of 3 runs along y.
    expectNear(boxSize(boxes[2]), {0.5f, 3.0f, 0.5f});
}

TEST_F(SceneBoxesTest, MaterialColourWinsOverTagAndTagsHaveTheirOwnColours) {
    GameObject& ground = make("ground");
    ground.setTag("Ground");
    ground.addComponent<engine::BoxCollider>();
    GameObject& enemy = make("enemy");
    enemy.setTag("Enemy");
    enemy.addComponent<engine::BoxCollider>();
    GameObject& painted = make("painted");
    painted.setTag("Enemy");
    // With neither mesh nor collider, a renderer alone is still enough to get a box.
    painted.addComponent<engine::Renderer>().setMaterial(paint({0.1f, 0.2f, 0.3f, 1.0f}));

    const auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].color, desktop::tagColor(ground));
    EXPECT_EQ(boxes[1].color, desktop::tagColor(enemy));
    EXPECT_NE(boxes[0].color, boxes[1].color);
    EXPECT_EQ(boxes[2].color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FALSE(boxes[2].translucent);
}

TEST_F(SceneBoxesTest, HiddenInactiveAndRepresentedObjectsAreLeftOut) {
    GameObject& hidden = make("hidden");
    // A disabled renderer hides the object altogether; the collider does not step in for it.
    hidden.addComponent<engine::Renderer>().setEnabled(false);
    hidden.addComponent<engine::BoxCollider>();
    GameObject& parked = make("parked");
    parked.addComponent<engine::BoxCollider>();
    parked.setActive(false);
    GameObject& switchedOff = make("switchedOff");
    // This object has no renderer, so its collider is the only source of a box, and a disabled one
    // does not count.
    switchedOff.addComponent<engine::BoxCollider>().setEnabled(false);
    make("empty");
    // A car: the body's collider on the root, the mesh on a child. Only the mesh is drawn.
    GameObject& car = make("car");
    car.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    GameObject& body = make("body", &car);
    body.addComponent<engine::MeshFilter>().mesh = mesh({}, {2.0f, 1.0f, 4.0f});
    body.addComponent<engine::Renderer>().setMaterial(paint({0.0f, 0.0f, 1.0f, 1.0f}));

    const auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

// A bar over an enemy car (an image outside any canvas) was never drawn, so a player could not
// see an enemy's health: it shows as a dark track and, from its left end, the filled part.
TEST_F(SceneBoxesTest, AnImageOutsideACanvasShowsAsABarFilledFromTheLeft) {
    // The bar is a child of the car, so its expected centre is the car's position plus the local
    // offset: 5 across and 1.6 up.
    GameObject& car = make("car");
    car.transform().setPosition({5.0f, 0.0f, 0.0f});
    GameObject& bar = make("healthBar", &car);
    bar.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    bar.addComponent<engine::Image>().setFillAmount(0.25f);
    GameObject& empty = make("emptyBar");
    // At a fill of 0 not even the dark track is drawn.
    empty.addComponent<engine::Image>().setFillAmount(0.0f);
    GameObject& screen = make("screen");
    screen.addComponent<engine::Canvas>();
    make("screenBar", &screen).addComponent<engine::Image>().setFillAmount(0.5f);

    const auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 2u) << "the empty bar and the canvas's image draw no box";
    const glm::vec3 track = boxSize(boxes[0]);
    const glm::vec3 fill = boxSize(boxes[1]);
    expectNear(boxCenter(boxes[0]), {5.0f, 1.6f, 0.0f});
    EXPECT_NEAR(fill.x, track.x * 0.25f, 1e-4f);
    // Centre minus half the width is the left end. With a track 2 wide, that end is at 5 - 1 = 4,
    // and the fill of 0.5 must be centred on 4.25 to start there.
    EXPECT_NEAR(boxCenter(boxes[1]).x - fill.x * 0.5f, 5.0f - track.x * 0.5f, 1e-4f)
        << "the fill starts at the track's left end";
    EXPECT_GT(fill.z, track.z) << "standing out of the track on both sides";
    // No colour was set on the image, so it has its default, and the bar colour takes its place.
    EXPECT_GT(boxes[1].color.g, boxes[1].color.r) << "a white image draws in the bar colour";
}

// A box has one face colour, so the slots after the first show as lamps: discs through its front
// and back, from the top down in slot order, in their own colours. Only slot 0 showed, so the
// start light never turned red or green.
TEST_F(SceneBoxesTest, MaterialSlotsAfterTheFirstShowAsLampsThroughTheFrontAndBack) {
    const auto housing = paint({0.15f, 0.15f, 0.17f, 1.0f});
    const auto red = paint({1.0f, 0.0f, 0.0f, 1.0f});
    const auto green = paint({0.0f, 1.0f, 0.0f, 1.0f});
    GameObject& light = make("startLight");
    light.transform().setPosition({0.0f, 4.0f, -20.0f});
    auto& renderer = light.addComponent<engine::Renderer>();
    // The object has no mesh or collider, so the housing takes the default extent, and the lamp
    // limits of 1.0 below are measured against that.
    renderer.materials = {housing, red};

    auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].color, glm::vec4(0.15f, 0.15f, 0.17f, 1.0f));
    EXPECT_EQ(boxes[0].shape, desktop::Shape::Cube);
    const desktop::DrawBox& lamp = boxes[1];
    EXPECT_EQ(lamp.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_GT(lamp.emission.r, 0.0f) << "a lamp is lit";
    EXPECT_EQ(lamp.shape, desktop::Shape::Cylinder);
    EXPECT_EQ(lamp.owner, &light);
    expectNear(boxCenter(lamp), {0.0f, 4.0f, -20.0f});
    // The disc's axis runs front to back, longer than the housing is deep; it is narrower than
    // the housing across.
    const glm::vec3 axis = glm::vec3(lamp.model[0]);
    EXPECT_GT(std::abs(axis.z), 1.0f);
    EXPECT_NEAR(axis.x, 0.0f, 1e-4f);
    EXPECT_LT(glm::length(glm::vec3(lamp.model[1])), 1.0f);

    // The box list is a snapshot, so it is built again after the materials change.
    renderer.materials = {housing, green};
    boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].color, glm::vec4(0.15f, 0.15f, 0.17f, 1.0f));
    EXPECT_EQ(boxes[1].color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    // The empty slot adds no box, so the green lamp of slot 3 is found at index 2.
    renderer.materials = {housing, red, nullptr, green};
    boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 3u) << "an empty slot shows nothing";
    EXPECT_EQ(boxes[1].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(boxes[2].color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The housing is centred at y = 4, so one lamp must lie above that height and the other below
    // it.
    EXPECT_GT(boxCenter(boxes[1]).y, 4.0f) << "the first lamp on top";
    EXPECT_LT(boxCenter(boxes[2]).y, 4.0f);
}

// A car's wheels belong to its model, its first child: a retired car, whose model is switched
// off for its wreck, left four tyres standing on the pitch.
TEST_F(SceneBoxesTest, ACarsWheelsShowWithItsModelOnly) {
    GameObject& car = make("car");
    car.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    car.addComponent<engine::VehicleController>();
    GameObject& body = make("body", &car);
    body.addComponent<engine::MeshFilter>().mesh = mesh({}, {2.0f, 1.0f, 4.0f});
    body.addComponent<engine::Renderer>();
    const auto wheels = [this] {
        // The list is rebuilt on each call, so the second count sees the model switched off.
        // Cylinders are counted because the wheels are the only ones here: the body has no extra
        // material slots that would add lamps.
        const auto boxes = desktop::sceneBoxes(scene());
        return std::count_if(boxes.begin(), boxes.end(), [](const desktop::DrawBox& box) {
            return box.shape == desktop::Shape::Cylinder;
        });
    };
    EXPECT_EQ(wheels(), 4);
    // Only the child is switched off; the car and its controller stay active, so the wheels must
    // follow the model and not the root.
    body.setActive(false);
    EXPECT_EQ(wheels(), 0);
}

TEST_F(SceneBoxesTest, BareTriggersAreNotDrawnAndSolidCollidersComeFirst) {
    GameObject& goal = make("goal");
    // The tag has a colour of its own, yet that does not make a trigger visible.
    goal.setTag("Enemy");
    auto& volume = goal.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(4.0f);
    GameObject& pickup = make("pickup");
    // The trigger is added before the solid box, so taking the first collider found would give a
    // size of 10 instead of 1.
    auto& sensor = pickup.addComponent<engine::SphereCollider>();
    sensor.isTrigger = true;
    sensor.radius = 5.0f;
    pickup.addComponent<engine::BoxCollider>().size = glm::vec3(1.0f);

    const auto boxes = desktop::sceneBoxes(scene());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].translucent);
    expectNear(boxSize(boxes[0]), glm::vec3(1.0f));
}

}  // namespace
}  // namespace desktop_test
