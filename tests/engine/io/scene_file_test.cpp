/*
 * Loads correct scene files and checks the objects, components, assets and references that come
 * out of them. One large text sets every field kind and serves twice, for reading the values and
 * for a round trip through the writer. The other tests build smaller scenes around one rule each:
 * how a reference path is resolved inside templates and included files, where shared assets come
 * from, and how long they live. The last two leave out the scene file and call the template loader
 * and the plain value reader directly.
 */
#include <gmock/gmock.h>

#include "engine/io/values.h"
#include "tests/engine/io/io_fixture.h"

namespace io_test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Every field kind, set in a file: nested records, lists of records, references of each sort.
const char* everyKind = R"({
  "assets": {
    "warm": {"type": "Palette", "fields": {"tint": [1, 0.5, 0.25], "layers": 3}},
    "hot": {"type": "Palette", "fields": {"tint": [1, 0, 0, 0.5], "base": "warm"}}
  },
  "templates": {
    "spark": {"tag": "Effect", "components": [{"type": "Shape", "fields": {"size": 0.25}}]}
  },
  "objects": [
    {"name": "World", "children": [
      {"name": "probe", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "fields": {
         "flag": true, "count": -7, "speed": 2.5, "label": "hello \"you\"",
         "uv": [0.5, -1], "offset": [1, 2, 3], "turn": [0, 0, 0.70710678, 0.70710678],
         "tint": [0.1, 0.2, 0.3, 0.4], "mood": 2,
         "target": {"object": "World/other"},
         "partner": {"object": "./../other"},
         "shape": {"object": "World/other", "component": "Ball"},
         "palette": "hot", "spawn": "spark",
         "stats": {"hits": 4, "weight": 1.5, "notes": ["a", "b"]},
         "history": [{"hits": 1}, {"weight": 2, "notes": []}],
         "friends": [{"object": "World"}, null, {"object": "World/other"}],
         "numbers": [1, 2, 2147483647, -2147483648]
       }}]},
      {"name": "other", "active": false, "components": [
        {"type": "Probe", "enabled": false, "fields": {"partner": {"object": "World/probe"}}},
        {"type": "Ball", "fields": {"bounce": 0.9}}
      ]}
    ]}
  ]
})";

TEST_F(IoTest, EveryFieldKindLoadsAsWritten) {
    build(everyKind);
    // Lookups have to include inactive objects, since the file switches "other" off.
    engine::GameObject& probeObject = *scene().findIncludingInactive("World/probe");
    engine::GameObject& other = *scene().findIncludingInactive("World/other");
    const Probe& probe = *probeObject.getComponent<Probe>();

    EXPECT_EQ(probeObject.tag(), "Player");
    EXPECT_EQ(probeObject.transform().localPosition(), glm::vec3(1, 2, 3));
    // Rotation is written in degrees per axis. The angle is compared with a tolerance, unlike the
    // position and scale, which must match exactly.
    EXPECT_NEAR(probeObject.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(probeObject.transform().localScale(), glm::vec3(2));
    EXPECT_FALSE(other.activeSelf());
    EXPECT_FALSE(other.getComponent<Probe>()->enabled());

    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, -7);
    EXPECT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.label, "hello \"you\"");
    EXPECT_EQ(probe.uv, glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(probe.offset, glm::vec3(1, 2, 3));
    // The file lists x, y, z, w but glm's constructor takes w first, so [0, 0, 0.70710678,
    // 0.70710678] puts the last number in front here.
    EXPECT_EQ(probe.turn, glm::quat(0.70710678f, 0, 0, 0.70710678f));
    EXPECT_EQ(probe.tint, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(probe.mood, Mood::Wild);
    // This path starts at the top of the scene.
    EXPECT_EQ(probe.target.get(), &other);
    // This one is relative: "." is the probe's own object, ".." is World, and then comes "other".
    // No component is named, so the reference's type picks the Probe there.
    EXPECT_EQ(probe.partner.get(), other.getComponent<Probe>());
    // Here the file names the component, since a Ball is stored in a reference typed by its base,
    // Shape.
    EXPECT_EQ(probe.shape.get(), other.getComponent<Ball>());
    ASSERT_TRUE(probe.palette);
    EXPECT_EQ(probe.palette->name(), "hot");
    EXPECT_EQ(probe.palette->tint, (engine::Color{1, 0, 0, 0.5f}));
    ASSERT_TRUE(probe.palette->base);
    // "warm" gives three colour numbers and gets an alpha of 1; "hot" gives four and keeps its
    // 0.5.
    EXPECT_EQ(probe.palette->base->tint, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(probe.palette->base->layers, 3);
    ASSERT_TRUE(probe.spawn);
    EXPECT_EQ(probe.stats.hits, 4);
    EXPECT_EQ(probe.stats.notes, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(probe.history.size(), 2u);
    EXPECT_EQ(probe.history[0].hits, 1);
    EXPECT_EQ(probe.history[1].weight, 2.0f);
    ASSERT_EQ(probe.friends.size(), 3u);
    EXPECT_EQ(probe.friends[0].get(), scene().findIncludingInactive("World"));
    // A null in a list keeps its slot, so the entry after it stays at index 2.
    EXPECT_EQ(probe.friends[1].get(), nullptr);
    // The last two are the largest and smallest int, so both ends of the range must load.
    EXPECT_EQ(probe.numbers, (std::vector<int>{1, 2, 2147483647, -2147483648}));
    // The two probes refer to each other, so a reference must work whether its target comes
    // earlier or later in the file.
    EXPECT_EQ(other.getComponent<Probe>()->partner.get(), &probe);
}

// Writing the built scene back and loading what was written gives the same scene, bit for bit.
TEST_F(IoTest, WrittenSceneLoadsBackUnchanged) {
    build(everyKind);
    const Json first = engine::io::objectToJson(*scene().findIncludingInactive("World"));

    // The written JSON covers only the World object, so the assets and templates it names are
    // taken from the original text and just the objects are replaced.
    Json file = Json::parse(everyKind);
    file["objects"] = Json::array({first});
    // Loading into a separate app makes sure nothing left in the first one helps. It has its own
    // type registry, which must be filled again.
    engine::App second;
    second.types().add<Probe>();
    second.types().add<Palette>();
    second.types().add<Shape>();
    second.types().add<Ball>();
    engine::io::SceneFile::parse(file.dump(), "written.json", second.types())
        ->build(second.scene());
    const Json again = engine::io::objectToJson(*second.scene().findIncludingInactive("World"));
    // Comparing the two written forms covers every field the writer puts out, so a value that lost
    // precision on the way would show up.
    EXPECT_EQ(first, again);
}

// Covers both ways to leave a reference empty: target is an explicit null, while partner, palette
// and friends are not mentioned at all.
TEST_F(IoTest, ReferencesNotGivenStayNull) {
    build(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"target": null}}]}]})");
    const Probe& probe = component<Probe>("a");
    EXPECT_EQ(probe.target.get(), nullptr);
    EXPECT_EQ(probe.partner.get(), nullptr);
    EXPECT_EQ(probe.palette, nullptr);
    EXPECT_TRUE(probe.friends.empty());
}

// References inside a template point into each copy, never into another copy.
TEST_F(IoTest, TemplateReferencesResolveWithinEachCopy) {
    // The template's key in the scene, "car", replaces the name "ignored" from this file, and the
    // path "car/body" already uses the new name. The file also names "wreck", which only the scene
    // below declares.
    write("templates/car.json", R"({
      "assets": {"paint": {"type": "Palette", "fields": {"layers": 2}}},
      "objects": [{"name": "ignored", "tag": "Enemy", "children": [{"name": "body"}],
        "components": [{"type": "Probe", "fields": {
          "target": {"object": "car/body"}, "partner": {"object": "."}, "palette": "paint",
          "spawn": "wreck"}}]}]
    })");
    build(R"({
      "templates": {
        "car": {"file": "templates/car.json"},
        "wreck": {"children": [{"name": "smoke", "components": [{"type": "Probe", "fields": {"target": {"object": ".."}}}]}]}
      },
      "objects": [{"name": "spawner", "components": [{"type": "Probe", "fields": {"spawn": "car"}}]}]
    })");
    const auto recipe = component<Probe>("spawner").spawn;
    ASSERT_TRUE(recipe);
    engine::GameObject& first =
        scene().instantiate(*recipe, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    engine::GameObject& second =
        scene().instantiate(*recipe, glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    for (engine::GameObject* copy : {&first, &second}) {
        const Probe& probe = *copy->getComponent<Probe>();
        EXPECT_EQ(copy->name(), "car");
        EXPECT_EQ(copy->tag(), "Enemy");
        // Both copies have a child called "body", so comparing with the copy's own child shows
        // that the reference did not land in the other one.
        EXPECT_EQ(probe.target.get(), copy->findChild("body"));
        // "." is the component's own object, so the probe ends up referring to itself.
        EXPECT_EQ(probe.partner.get(), &probe);
        ASSERT_TRUE(probe.palette);
        EXPECT_EQ(probe.palette->layers, 2);
        ASSERT_TRUE(probe.spawn);
        // A template reached through another template is instantiated the same way, here under the
        // copy. Inside it, ".." from "smoke" is the root of that new wreck and not the car.
        engine::GameObject& wreck = scene().instantiate(*probe.spawn, copy);
        EXPECT_EQ(wreck.findChild("smoke")->getComponent<Probe>()->target.get(), &wreck);
    }
    // Read after both copies exist: placing the second at x = 2 must leave the first at x = 1.
    EXPECT_EQ(first.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(IoTest, IncludesBringAssetsAndPrefabs) {
    // The scene and the lamp file both include this file. Reaching one file by two routes is not a
    // double declaration, unlike two files that declare the same name.
    write("lib/colours.json",
          R"({"assets": {"blue": {"type": "Palette", "fields": {"layers": 5}}}})");
    // "../lib" is counted from the folder of this file, not from the scene's. The target is
    // written as "./bulb", so it still holds when the including scene renames the lamp.
    write("prefabs/lamp.json", R"({
      "include": ["../lib/colours.json"],
      "objects": [{"name": "lamp", "children": [{"name": "bulb"}],
        "components": [{"type": "Probe", "fields": {"palette": "blue", "target": {"object": "./bulb"}}}]}]
    })");
    // Keys next to an include override those of the included object: the name and position on the
    // left, the name and active state on the right.
    build(R"({
      "include": ["lib/colours.json"],
      "objects": [{"name": "Room", "children": [
        {"include": "prefabs/lamp.json", "name": "left", "transform": {"position": [-1, 0, 0]}},
        {"include": "prefabs/lamp.json", "name": "right", "active": false},
        {"name": "switch", "components": [{"type": "Probe", "fields": {"target": {"object": "Room/right/bulb"}}}]}
      ]}]
    })");
    const Probe& left = component<Probe>("Room/left");
    EXPECT_EQ(left.palette->layers, 5);
    EXPECT_EQ(left.target.get(), scene().findIncludingInactive("Room/left/bulb"));
    EXPECT_EQ(scene().findIncludingInactive("Room/left")->transform().localPosition().x, -1.0f);
    EXPECT_FALSE(scene().findIncludingInactive("Room/right")->activeSelf());
    // A path from the top can go into an included object under its new name, even though "right"
    // is inactive.
    EXPECT_EQ(component<Probe>("Room/switch").target.get(),
              scene().findIncludingInactive("Room/right/bulb"));
}

// Each build makes its own assets: a change made to one play of the scene is gone on reload.
TEST_F(IoTest, SceneManagerBuilderMakesFreshAssetsPerLoad) {
    const auto path = write("scene.json", R"({
      "requires": ["holder"],
      "assets": {"warm": {"type": "Palette", "fields": {"layers": 1}}},
      "objects": [{"name": "holder", "components": [{"type": "Probe", "fields": {"palette": "warm"}}]}]
    })");
    engine::io::SceneFileOnFirstLoad file = engine::io::sceneFileOnFirstLoad(path, app.types());
    // The number is the scene's index: load() must be given the same one, and the loaded scene
    // reports it back.
    app.scenes().add(3, "scene", file.build, file.prepare);
    app.scenes().load(3);
    // Changes the asset of the running scene only. If loads shared one palette, the next load
    // would show 9 instead of 1.
    component<Probe>("holder").palette->layers = 9;
    app.scenes().load(3);
    // The holder is looked up again because the second load built a new one.
    EXPECT_EQ(component<Probe>("holder").palette->layers, 1);
    EXPECT_EQ(scene().buildIndex(), 3);
}

TEST_F(IoTest, TemplateFileLoadsOnItsOwn) {
    const auto path = write("pickup.json", R"({"objects": [{"name": "pickup", "tag": "Power",
        "children": [{"name": "glow"}],
        "components": [{"type": "Probe", "fields": {"target": {"object": "pickup/glow"}}}]}]})");
    // No scene gives this template a key, so it keeps the name from its file, and the target path
    // starts with that name.
    const auto recipe = engine::io::loadTemplateFile(path, app.types());
    ASSERT_TRUE(recipe);
    engine::GameObject& copy = scene().instantiate(*recipe);
    EXPECT_EQ(copy.name(), "pickup");
    EXPECT_EQ(copy.getComponent<Probe>()->target.get(), copy.findChild("glow"));
}

TEST_F(IoTest, PlainValuesAssignFromJson) {
    // The probe belongs to no object or scene. The reader needs only the field's type description
    // and its address inside this instance.
    Probe probe;
    const engine::TypeInfo& type = engine::typeOf<Probe>();
    // A whole number is accepted for a float, so 3 becomes 3.0.
    engine::io::assignPlainValue(*type.field("speed")->type, type.field("speed")->address(&probe),
                                 Json(3), "Probe.speed");
    EXPECT_EQ(probe.speed, 3.0f);
    EXPECT_THAT(
        [&] {
            // The opposite direction is refused: 1.5 does not fit an int and is not rounded. The
            // last argument is just the label that opens the error message.
            engine::io::assignPlainValue(*type.field("count")->type,
                                         type.field("count")->address(&probe), Json(1.5),
                                         "Probe.count");
        },
        ::testing::ThrowsMessage<engine::Error>(
            HasSubstr("Probe.count: expected an integer, got 1.5")));
}

}  // namespace
}  // namespace io_test
