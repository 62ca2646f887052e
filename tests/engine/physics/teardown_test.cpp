#include <btBulletDynamicsCommon.h>

#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::GameObject;

// Casts a ray down at the origin from its onDestroy, as a game script tidying up may do.
class RayOnDestroy : public engine::Behaviour<RayOnDestroy> {
public:
    static void describe(engine::TypeBuilder<RayOnDestroy>& type) { type.name("RayOnDestroy"); }

    void onDestroy() override {
        engine::RaycastHit hit;
        if (app().service<engine::PhysicsWorld>().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f},
                                                          20.0f, hit)) {
            hits->push_back(hit.gameObject->name());
        } else {
            hits->push_back("nothing");
        }
    }

    std::vector<std::string>* hits = nullptr;
};

// Makes a new static box from its onDestroy, as a script leaving debris behind may do.
class DebrisOnDestroy : public engine::Behaviour<DebrisOnDestroy> {
public:
    static void describe(engine::TypeBuilder<DebrisOnDestroy>& type) {
        type.name("DebrisOnDestroy");
    }

    void onDestroy() override {
        scene().createObject("Debris").addComponent<engine::BoxCollider>();
    }
};

struct LoadCase {
    const char* name;
    int removedPosts;  // static boxes that go with the load
    int keptPosts;     // static boxes kept on load
};

void PrintTo(const LoadCase& load, std::ostream* out) {
    *out << load.name;
}

class PhysicsAcrossALoad : public PhysicsTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    GameObject& post(const std::string& name, float x, bool kept) {
        GameObject& object = make(name);
        object.transform().setPosition({x, 0.5f, 20.0f});
        object.addComponent<engine::BoxCollider>();
        if (kept) {
            object.keepOnLoad();
        }
        return object;
    }
};

// Kept objects go on simulating after a load, whether most objects went or few; nothing of what
// went is hit or reported.
TEST_P(PhysicsAcrossALoad, KeptObjectsSimulateAndWhatWentIsGoneFromBullet) {
    GameObject& ground = floor();
    ground.keepOnLoad();
    GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f});
    crate.keepOnLoad();
    testing_support::record(crate, journal);
    // A trigger around the crate and a body resting beside it: pairs exist when they go.
    GameObject& area = zone("Zone", {0.0f, 0.5f, 0.0f}, 3.0f);
    testing_support::record(area, journal);
    GameObject& other = box("Other", {3.0f, 0.5f, 0.0f});
    testing_support::record(other, journal);
    for (int index = 0; index < GetParam().removedPosts; ++index) {
        post("Gone" + std::to_string(index), 2.0f * static_cast<float>(index), false);
    }
    for (int index = 0; index < GetParam().keptPosts; ++index) {
        post("Kept" + std::to_string(index), -2.0f * static_cast<float>(index + 1), true);
    }
    seconds(1.0f);
    ASSERT_EQ(count("Crate.triggerEnter"), 1u);
    ASSERT_EQ(count("Zone.triggerEnter"), 1u);
    journal.clear();

    scene().clearForLoad();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Zone.onDisable", "Crate.triggerExit", "Zone.onDestroy",
                                        "Other.onDisable", "Other.onDestroy"}));
    const int kept = 2 + GetParam().keptPosts;  // floor, crate, kept posts
    EXPECT_EQ(world().bulletWorld().getNumCollisionObjects(), kept);
    journal.clear();

    seconds(1.0f);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    engine::RaycastHit hit;
    ASSERT_TRUE(world().raycast({2.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(hit.gameObject, &ground);
    if (GetParam().keptPosts > 0) {
        ASSERT_TRUE(world().raycast({-2.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
        EXPECT_EQ(hit.gameObject->name(), "Kept0");
    }
    // A new scene's colliders join the same broadphase.
    post("New", 2.0f, false);
    frames(1);
    ASSERT_TRUE(world().raycast({2.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(hit.gameObject->name(), "New");
}

// The objects Bullet holds, by name, in its order; each knows its place in that order.
std::vector<std::string> bulletOrder(btCollisionWorld& world) {
    std::vector<std::string> names;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int index = 0; index < objects.size(); ++index) {
        EXPECT_EQ(objects[index]->getWorldArrayIndex(), index);
        const auto& proxy =
            *static_cast<const engine::PhysicsProxy*>(objects[index]->getUserPointer());
        names.push_back(proxy.body != nullptr ? proxy.body->gameObject().name()
                                              : proxy.collider->gameObject().name());
    }
    return names;
}

// Bullet's order of objects reaches its solver: after a load, the kept bodies and colliders (and
// those made by hooks meanwhile) are in the order that removing the others one by one leaves.
TEST_F(PhysicsTest, ALoadLeavesTheKeptObjectsInBulletInTheOrderOfOneByOneRemovals) {
    std::vector<std::vector<std::string>> orders;
    for (const bool asLoad : {false, true}) {
        std::vector<GameObject*> gone;
        for (int index = 0; index < 14; ++index) {
            const std::string name = "Thing" + std::to_string(index);
            const glm::vec3 position{3.0f * static_cast<float>(index), 5.0f, 0.0f};
            GameObject& object = index % 4 == 1 ? box(name, position) : make(name);
            if (index % 4 != 1) {
                object.transform().setPosition(position);
                object.addComponent<engine::BoxCollider>();
            }
            if (index == 7) {
                object.addComponent<DebrisOnDestroy>();
            }
            if (index % 3 == 0) {
                object.keepOnLoad();
            } else {
                gone.push_back(&object);
            }
        }
        frames(2);
        if (asLoad) {
            scene().clearForLoad();
        } else {
            for (GameObject* object : gone) {
                scene().destroy(*object);
            }
            frames(1);
        }
        orders.push_back(bulletOrder(world().bulletWorld()));
        for (GameObject* object : scene().rootObjects()) {
            scene().destroy(*object);
        }
        frames(1);
        ASSERT_EQ(world().bulletWorld().getNumCollisionObjects(), 0);
    }
    EXPECT_EQ(orders[0].size(), 6u);  // five kept, the debris
    EXPECT_EQ(orders[1], orders[0]);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsAcrossALoad,
                         ::testing::Values(LoadCase{"MostGo", 200, 2}, LoadCase{"FewGo", 3, 200}));

// Nothing is kept: the broadphase is emptied while pairs exist, and the next scene's bodies meet
// each other in it as in a fresh world.
TEST_F(PhysicsTest, AfterEverythingWentTheNextSceneCollidesAndReportsAsInAFreshWorld) {
    for (int round = 0; round < 2; ++round) {
        journal.clear();
        floor();
        GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f});
        testing_support::record(crate, journal);
        testing_support::record(zone("Zone", {0.0f, 0.5f, 0.0f}, 3.0f), journal);
        for (int index = 0; index < 50; ++index) {
            GameObject& post = make("Post");
            post.transform().setPosition({10.0f + 2.0f * static_cast<float>(index), 0.5f, 10.0f});
            post.addComponent<engine::BoxCollider>();
        }
        seconds(1.0f);
        EXPECT_EQ(count("Crate.triggerEnter"), 1u) << "round " << round;
        EXPECT_EQ(count("Zone.triggerEnter"), 1u) << "round " << round;
        EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "round " << round;
        engine::RaycastHit hit;
        ASSERT_TRUE(world().raycast({5.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
        EXPECT_EQ(hit.gameObject->name(), "Ground");

        scene().clearForLoad();
        EXPECT_EQ(world().bulletWorld().getNumCollisionObjects(), 0);
        EXPECT_EQ(world()
                      .bulletWorld()
                      .getBroadphase()
                      ->getOverlappingPairCache()
                      ->getNumOverlappingPairs(),
                  0);
    }
}

TEST_F(PhysicsTest, RaysFromHooksDuringATeardownSeeOnlyWhatIsStillThere) {
    std::vector<std::string> hits;
    floor();
    GameObject& lid = make("Lid");
    lid.transform().setPosition({0.0f, 2.0f, 0.0f});
    lid.addComponent<engine::BoxCollider>().size = {4.0f, 1.0f, 4.0f};
    // Made after the floor and the lid: ends after them, while their removal is pending.
    make("Tidier").addComponent<RayOnDestroy>().hits = &hits;
    GameObject& kept = make("Roof");
    kept.transform().setPosition({0.0f, 4.0f, 0.0f});
    kept.addComponent<engine::BoxCollider>().size = {4.0f, 1.0f, 4.0f};
    kept.keepOnLoad();
    frames(2);

    scene().clearForLoad();
    EXPECT_EQ(hits, (std::vector<std::string>{"Roof"}));
    kept.setActive(false);
    make("Tidier").addComponent<RayOnDestroy>().hits = &hits;
    scene().clearForLoad();
    EXPECT_EQ(hits, (std::vector<std::string>{"Roof", "nothing"}));
}

}  // namespace
}  // namespace physics_test
