/*
 * Reads single fields of a test component as text and compares them with fixed strings. Sample
 * registers its fields by name, text() finds one through that registration and passes it to
 * fieldText with a length limit, and the test changes the component between reads.
 */
#include <gtest/gtest.h>

#include "apps/desktop/inspector.h"
#include "tests/support/test_app.h"

namespace desktop_test {
namespace {

struct Sample : engine::Behaviour<Sample> {
    static void describe(engine::TypeBuilder<Sample>& type) {
        type.name("Sample")
            .field("label", &Sample::label)
            .field("offset", &Sample::offset)
            .field("target", &Sample::target)
            .field("names", &Sample::names);
    }

    std::string label;
    glm::vec3 offset{1.0f, 2.5f, -3.0f};
    engine::Ref<engine::GameObject> target;
    std::vector<std::string> names;
};

class FieldTextTest : public testing_support::AppTest {};

std::string text(const Sample& sample, const char* field, size_t limit = 160) {
    // The lookup result is dereferenced unchecked, so field must be a name registered in describe.
    return desktop::fieldText(*engine::typeOf<Sample>().field(field), &sample, limit);
}

TEST_F(FieldTextTest, ValuesReadAsSceneFilesWriteThemAndLongOnesAreShortened) {
    engine::GameObject& holder = make("holder");
    Sample& sample = holder.addComponent<Sample>();
    sample.label = "Level complete";
    EXPECT_EQ(text(sample, "label"), "Level complete");
    EXPECT_EQ(text(sample, "offset"), "[1.0,2.5,-3.0]");
    EXPECT_EQ(text(sample, "target"), "null");
    engine::GameObject& goal = make("goal", &make("arena"));
    sample.target = &goal;
    EXPECT_EQ(text(sample, "target"), R"({"object":"arena/goal"})");
    scene().destroy(goal);
    frames(1);
    EXPECT_EQ(text(sample, "target"), "null");
    sample.names.assign(50, "abcdefgh");
    // The limit counts kept characters: the first 20 end inside the second name, and the three
    // dots come on top, giving 23.
    EXPECT_EQ(text(sample, "names", 20), R"(["abcdefgh","abcdefg...)");
}

}  // namespace
}  // namespace desktop_test
