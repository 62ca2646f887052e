/*
 * Checks how transforms combine through a hierarchy, how they cache their world placement and when
 * they tell listeners of a move. A change makes the placement of everything below it stale, and
 * reading a position settles it again. A listener hears a change only if its transform was settled
 * before it, so the expected counts depend on where the tests read. Angles are in degrees, and an
 * unturned object looks along +Z with +Y up.
 */
#include <glm/gtc/epsilon.hpp>

#include "tests/support/test_app.h"

namespace {

// All three components must lie within the tolerance, since turned vectors carry rounding that an
// exact comparison would reject.
bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

class TransformTest : public testing_support::AppTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYAndRoundTrip) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Forward is the turned (0, 0, 1). In the last case the Z turn leaves it alone, 30 degrees
    // about X gives (0, -0.5, 0.866), and 45 degrees about Y splits 0.866 into 0.612 on both X and
    // Z. Another order of turns would give a different vector.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{30, 45, 10}, {0.612372f, -0.5f, 0.612372f}},
    };
    for (const Case& c : cases) {
        const glm::quat q = engine::quatFromEuler(c.euler);
        EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), c.forward)) << c.euler.x << " " << c.euler.y;
        const glm::quat back = engine::quatFromEuler(engine::eulerFromQuat(q));
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
        // match as 1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    // A negative angle comes back as its positive equal: -90 is read as 270.
    EXPECT_TRUE(
        near(engine::eulerFromQuat(engine::quatFromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f));
    EXPECT_TRUE(
        near(engine::eulerFromQuat(engine::quatFromEuler({20, 30, 40})), {20, 30, 40}, 1e-3f));
}

TEST_F(TransformTest, ChildrenFollowParentsAndReparentingKeepsOrResetsWorldPlacement) {
    engine::GameObject& parent = make("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    engine::GameObject& child = make("child", &parent);
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's quarter turn takes the local (0, 0, 2) to (2, 0, 0), and its position adds (10,
    // 0, 0).
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));

    engine::GameObject& other = make("other");
    other.transform().setPosition({0, 5, 0});
    // Keeping the world placement rewrites the local one: (12, 0, 0) minus the new parent's (0, 5,
    // 0) is (12, -5, 0).
    child.setParent(&other, true);
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    // Without keeping the world placement, the local position just worked out is carried over
    // unchanged and simply applies under the new parent.
    child.setParent(&parent, false);
    EXPECT_TRUE(near(child.transform().localPosition(), {12, -5, 0}));
    // The child is under parent again, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent.setParent(&child), engine::Error);
}

struct MoveCounter : engine::TransformListener {
    int moves = 0;
    void transformMoved() override { ++moves; }
};

TEST_F(TransformTest, CachedWorldPlacementFollowsEveryChangeAboveAndTellsListenersOnce) {
    engine::GameObject& root = make("root");
    engine::GameObject& middle = make("middle", &root);
    engine::GameObject& leaf = make("leaf", &middle);
    middle.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({0, 0, 1});
    EXPECT_TRUE(near(leaf.transform().position(), {0, 0, 2}));
    MoveCounter counter;
    // The leaf was read just before, so it is settled and the first change above it will be heard.
    leaf.transform().addListener(counter);

    root.transform().setPosition({5, 0, 0});
    root.transform().setEulerAngles({0, 90, 0});
    EXPECT_EQ(counter.moves, 1);  // unread since the first change
    // The two local steps of 1 along Z add up to 2, the root's turn takes them to X, and the root
    // stands at 5: 5 + 2 = 7. This read also settles the leaf for the next count.
    EXPECT_TRUE(near(leaf.transform().position(), {7, 0, 0}));
    EXPECT_TRUE(near(leaf.transform().forward(), {1, 0, 0}));
    root.transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(counter.moves, 2);
    EXPECT_TRUE(near(leaf.transform().lossyScale(), {2, 2, 2}));
    // The root's scale doubles the distance below it but not its own position: 5 + 2 * 2 = 9.
    EXPECT_TRUE(near(leaf.transform().position(), {9, 0, 0}));
    EXPECT_TRUE(near(leaf.transform().inverseTransformPoint({9, 0, 0}), {0, 0, 0}));

    // A new parent moves the subtree; so does a change to it afterwards.
    engine::GameObject& other = make("other");
    middle.setParent(&other, false);
    EXPECT_EQ(counter.moves, 3);
    // The new parent stands unturned at the origin, so only the two local offsets remain, and the
    // old root's turn and scale are gone.
    EXPECT_TRUE(near(leaf.transform().position(), {0, 0, 2}));
    other.transform().setLocalPosition({0, 3, 0});
    EXPECT_TRUE(near(leaf.transform().position(), {0, 3, 2}));
    leaf.transform().removeListener(counter);
    other.transform().setLocalPosition({0, 4, 0});
    // The move to height 3 was the fourth heard. The leaf was read after it, so the move to 4
    // would have counted too had the listener still been there.
    EXPECT_EQ(counter.moves, 4);
}

struct NamedListener : engine::TransformListener {
    // Several listeners share one vector, so the order between them is recorded and not just how
    // often each was told.
    NamedListener(std::string name, std::vector<std::string>& heard)
        : name(std::move(name)), heard(&heard) {}
    void transformMoved() override { heard->push_back(name); }
    std::string name;
    std::vector<std::string>* heard;
};

// Listeners hear a move in the order they were added, whichever of them left meanwhile (the
// order reaches the physics world's queue of moved colliders).
TEST_F(TransformTest, ListenersHearInTheOrderTheyWereAddedAcrossRemovals) {
    engine::Transform& moved = make("moved").transform();
    // Settles the transform once, without which the first change would go unheard.
    moved.position();
    std::vector<std::string> heard;
    NamedListener a{"a", heard}, b{"b", heard}, c{"c", heard}, d{"d", heard};
    // Makes one real change and returns a copy of the names it reached, since the next call clears
    // the shared vector.
    const auto move = [&] {
        heard.clear();
        moved.setLocalPosition(moved.localPosition() + glm::vec3(1, 0, 0));
        moved.position();  // settled again, so the next change is heard
        return heard;
    };
    using Heard = std::vector<std::string>;
    moved.addListener(a);
    moved.addListener(b);
    moved.addListener(c);
    EXPECT_EQ(move(), (Heard{"a", "b", "c"}));
    // A removal at the front followed by an addition: if d took the place a left, the order would
    // be d, b, c.
    moved.removeListener(a);
    moved.addListener(d);
    EXPECT_EQ(move(), (Heard{"b", "c", "d"}));
    moved.removeListener(c);
    EXPECT_EQ(move(), (Heard{"b", "d"}));
    moved.removeListener(b);
    moved.removeListener(d);
    EXPECT_EQ(move(), Heard{});
    moved.addListener(c);
    EXPECT_EQ(move(), (Heard{"c"}));
    moved.removeListener(c);
}

TEST_F(TransformTest, ScaleReadWithoutSettlingEqualsTheSettledScaleBitForBit) {
    engine::GameObject& root = make("root");
    engine::GameObject& middle = make("middle", &root);
    engine::GameObject& leaf = make("leaf", &middle);
    // Factors such as 1.1 and 0.3 have no exact float form, so multiplying them in another order
    // could change the last bits. The comparisons below allow no tolerance for that.
    root.transform().setLocalScale({1.1f, 0.3f, 7.0f});
    middle.transform().setLocalScale({0.7f, 3.3f, -0.9f});
    leaf.transform().setLocalScale({1.3f, 0.1f, 2.9f});
    MoveCounter counter;
    leaf.transform().addListener(counter);
    // Stale all the way up, then stale below a settled middle: the same value as a settling read.
    for (bool settleMiddle : {false, true}) {
        root.transform().setLocalScale(root.transform().localScale() * 1.7f);
        if (settleMiddle) {
            middle.transform().position();
        }
        const glm::vec3 unsettled = leaf.transform().lossyScaleUnsettled();
        EXPECT_EQ(unsettled, leaf.transform().lossyScale());
        // The leaf has been settled by the read just before, so this compares the same call on a
        // settled leaf with its result on a stale one.
        EXPECT_EQ(leaf.transform().lossyScaleUnsettled(), unsettled);
    }
    // The first move found the leaf never read; the second came after a settling read.
    EXPECT_EQ(counter.moves, 1);
}

TEST_F(TransformTest, APoseWrittenToARootReadsBackAtOnceAndMovesItsSubtree) {
    engine::GameObject& root = make("root");
    engine::GameObject& child = make("child", &root);
    child.transform().setLocalPosition({0, 0, 2});
    MoveCounter rootMoves;
    MoveCounter childMoves;
    root.transform().addListener(rootMoves);
    child.transform().addListener(childMoves);
    EXPECT_TRUE(near(child.transform().position(), {0, 0, 2}));

    // Written as a body's pose is after every step: an unnormalised rotation comes back unit.
    const glm::quat halfTurn = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    root.transform().setPositionAndRotation({1, 2, 3}, halfTurn * 2.0f);
    EXPECT_EQ(root.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root.transform().rotation(), glm::normalize(halfTurn * 2.0f));
    // A half turn about Y takes the child's (0, 0, 2) to (0, 0, -2), and adding (1, 2, 3) gives
    // (1, 2, 1).
    EXPECT_TRUE(near(child.transform().position(), {1, 2, 1}));
    root.transform().setPositionAndRotation({5, 0, 0}, glm::quat(1, 0, 0, 0));
    root.transform().setPositionAndRotation({6, 0, 0}, glm::quat(1, 0, 0, 0));
    // The root is settled by each write, so each is a move; the child heard once per read.
    EXPECT_EQ(rootMoves.moves, 3);
    // The child was read before the first and the second write but not between the second and the
    // third, so the third finds it stale and is not heard.
    EXPECT_EQ(childMoves.moves, 2);
    EXPECT_TRUE(near(child.transform().position(), {6, 0, 2}));
    EXPECT_TRUE(near(child.transform().transformPoint({1, 0, 0}), {7, 0, 2}));
    root.transform().removeListener(rootMoves);
    child.transform().removeListener(childMoves);
}

TEST_F(TransformTest, LookAtRotateAndDirections) {
    engine::GameObject& object = make("object");
    object.transform().lookAt({0, 0, -5});
    EXPECT_TRUE(near(object.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(object.transform().up(), {0, 1, 0}));
    // Facing -Z with up unchanged is a half turn about Y, which also swaps right to -X.
    EXPECT_TRUE(near(object.transform().right(), {-1, 0, 0}));
    object.transform().rotate({0, 1, 0}, 90.0f);
    EXPECT_TRUE(near(object.transform().forward(), {-1, 0, 0}));
    // The step is taken along the object's own axes: 2 forward while facing -X ends at (-2, 0, 0).
    object.transform().translate({0, 0, 2});
    EXPECT_TRUE(near(object.transform().position(), {-2, 0, 0}));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    engine::GameObject& hidden = make("hidden");
    hidden.setActive(false);
    engine::GameObject& object = make("object");
    object.setParent(&hidden);
    // The object's own switch is untouched by the new parent; only the combined state, which also
    // depends on the parents, turns off. Detaching it is therefore enough to make it active again.
    EXPECT_TRUE(object.activeSelf());
    EXPECT_FALSE(object.activeInHierarchy());
    object.setParent(nullptr);
    EXPECT_TRUE(object.activeInHierarchy());
}

}  // namespace
