/*
 * Supplies the component, asset and record types that the scene file tests load, and a fixture
 * that turns JSON text into a parsed file or a built scene. Each type lists its fields in
 * describe(), and those names are the keys a file uses and the paths that appear in errors. The
 * fixture registers the types with the app first; after that a test may write() extra files, then
 * parse() or build() a text that refers to them by relative path, and fetch results with
 * component().
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/temporary_folder.h"
#include "engine/io/scene_file.h"
#include "tests/support/test_app.h"

namespace io_test {

// Files store a mood as its number, so the order matters: 2 loads as Wild.
enum class Mood { Calm, Angry, Wild };

// A plain record with no engine base class. Probe holds it both singly and in a list, which gives
// error paths such as "history[1].notes[0]".
struct Stats {
    static void describe(engine::TypeBuilder<Stats>& type) {
        type.name("Stats")
            .field("hits", &Stats::hits)
            .field("weight", &Stats::weight)
            .field("notes", &Stats::notes);
    }
    int hits = 0;
    float weight = 0.0f;
    std::vector<std::string> notes;
};

class Palette : public engine::Asset {
public:
    static void describe(engine::TypeBuilder<Palette>& type) {
        type.name("Palette")
            .field("tint", &Palette::tint)
            .field("layers", &Palette::layers)
            .field("base", &Palette::base);
    }
    engine::Color tint;
    int layers = 0;
    // An asset may build on another of its own type. Chains are fine, but a loop such as a -> b ->
    // a is refused on loading.
    std::shared_ptr<Palette> base;
};

// A base component type and one derived from it, for references typed by the base.
class Shape : public engine::Behaviour<Shape> {
public:
    static void describe(engine::TypeBuilder<Shape>& type) {
        type.name("Shape").field("size", &Shape::size);
    }
    float size = 1.0f;
};

class Ball : public Shape {
public:
    static void describe(engine::TypeBuilder<Ball>& type) {
        // Declaring the base is what lets a reference typed Shape accept a Ball.
        type.name("Ball").base<Shape>().field("bounce", &Ball::bounce);
    }
    // Ball inherits from Behaviour<Shape>, which is bound to Shape, so it has to name its own type
    // here.
    const engine::TypeInfo& type() const override { return engine::typeOf<Ball>(); }
    float bounce = 0.5f;
};

// Holds a field of every kind the type registry knows.
class Probe : public engine::Behaviour<Probe> {
public:
    static void describe(engine::TypeBuilder<Probe>& type) {
        type.name("Probe")
            .field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("uv", &Probe::uv)
            .field("offset", &Probe::offset)
            .field("turn", &Probe::turn)
            .field("tint", &Probe::tint)
            .field("mood", &Probe::mood)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("shape", &Probe::shape)
            .field("palette", &Probe::palette)
            .field("spawn", &Probe::spawn)
            .field("stats", &Probe::stats)
            .field("history", &Probe::history)
            .field("friends", &Probe::friends)
            .field("numbers", &Probe::numbers)
            .method("poke", &Probe::poke)
            .method("reset", &Probe::reset);
    }

    void poke(int amount) { count += amount; }
    void reset() { count = 0; }

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 uv{0.0f};
    glm::vec3 offset{0.0f};
    // glm takes w first, so this is the identity, no rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint;
    Mood mood = Mood::Calm;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    engine::Ref<Shape> shape;
    std::shared_ptr<Palette> palette;
    std::shared_ptr<engine::ObjectTemplate> spawn;
    Stats stats;
    std::vector<Stats> history;
    std::vector<engine::Ref<engine::GameObject>> friends;
    std::vector<int> numbers;
};

// An App with the test types registered and a scratch folder for files.
class IoTest : public testing_support::AppTest {
protected:
    // Names in a file are looked up among these types, so they must be added before the first
    // parse. Stats is not added: it is reached through Probe's fields.
    IoTest() {
        app.types().add<Probe>();
        app.types().add<Palette>();
        app.types().add<Shape>();
        app.types().add<Ball>();
    }

    // Creates missing folders, so names like "lib/colours.json" work. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

    std::shared_ptr<const engine::io::SceneFile> parse(
        const std::string& text, const engine::io::LoadOptions& options = {}) {
        // "test.json" is only the name shown in errors; nothing is read from it. Includes and
        // template files are looked up from the scratch folder.
        return engine::io::SceneFile::parse(text, "test.json", app.types(), options, folder);
    }

    void build(const std::string& text) { parse(text)->build(scene()); }

    template <class T>
    T& component(const std::string& path) {
        // Inactive objects are found too, because tests inspect objects that a file switches off.
        engine::GameObject* object = scene().findIncludingInactive(path);
        EXPECT_NE(object, nullptr) << path;
        T* found = object != nullptr ? object->getComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    engine::TemporaryFolder scratch{"io-test"};
    // Must stay below scratch: members are initialised in order of declaration, and this one reads
    // the folder's path.
    const std::filesystem::path folder = scratch.path();
};

}  // namespace io_test
