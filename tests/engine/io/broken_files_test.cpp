/*
 * Loads scene files that are wrong in one way each and checks that loading throws an engine::Error
 * whose text names the place and the fault. Most faults sit in a table of whole files and expected
 * message parts, which one loop feeds to the fixture's parse(). The remaining tests cover faults
 * that need more than one text: checks registered by a module, objects required by the caller, and
 * files that include one another. Nothing is built into a scene here, since each of these faults
 * has to surface while parsing.
 */
#include <gmock/gmock.h>

#include "tests/engine/io/io_fixture.h"

namespace io_test {
namespace {

using ::testing::HasSubstr;

// One row of the table. The label goes into the failure trace, the text is parsed as a complete
// file, and each message part must occur somewhere in the error, in no fixed order.
struct BrokenFile {
    const char* what;
    std::string text;
    std::vector<std::string> message;  // parts the error must contain
};

// Puts a JSON object of fields into a Probe at World/probe. The siblings are there for the
// reference rows: "other" exists but has no components, and two objects share the name "twin", so
// a path to it is ambiguous. The argument must include its own braces.
std::string probeWith(const std::string& fields) {
    return R"({"objects": [{"name": "World", "children": [{"name": "other"}, {"name": "twin"}, {"name": "twin"},
      {"name": "probe", "components": [{"type": "Probe", "fields": )" +
           fields + "}]}]}]}";
}

// Returns balanced brackets, so nested(3) is "[[[]]]". The result is valid JSON at any depth,
// which leaves the depth itself as the only thing to refuse. A negative depth would turn into a
// huge size in the cast.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Numbers in the rows are chosen to fail at different stages. 3000000000 is a whole number but
// above the int limit of 2147483647, so it fails the range check. 18446744073709551616 is 2^64,
// one more than 64 bits can hold, so it arrives as a floating-point value and is reported as no
// integer. 1e300 fits a double but not a float, while -1e400 does not even fit a double and is
// refused as bad JSON before any field is looked at.
const std::vector<BrokenFile>& brokenFiles() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<BrokenFile> cases = {
        {"bad JSON", "{\"objects\": [}", {"test.json", "bad JSON", "line 1"}},
        {"nested too deep",
         "{\"objects\": " + nested(200) + "}",
         {"test.json", "nested deeper than"}},
        {"repeated key",
         R"({"objects": [{"name": "a", "name": "b"}]})",
         {"key \"name\" appears twice"}},
        {"unknown top-level key", R"({"object": []})", {"unknown key 'object'"}},
        {"no object at the top", "[1, 2]", {"test.json", "expected a JSON object at the top"}},
        {"unknown object key",
         R"({"objects": [{"name": "a", "colour": 1}]})",
         {"object 'a'", "unknown key 'colour'"}},
        {"unknown component",
         R"({"objects": [{"name": "A", "children": [{"name": "b", "components": [{"type": "Rocket"}]}]}]})",
         {"test.json: object 'A/b'", "unknown component type 'Rocket'"}},
        {"asset type used as a component",
         R"({"objects": [{"name": "a", "components": [{"type": "Palette"}]}]})",
         {"'Palette' is not a component type"}},
        {"unknown field",
         probeWith(R"({"sped": 1})"),
         {"object 'World/probe': component 'Probe': field 'sped'", "unknown field of 'Probe'"}},
        {"wrong type",
         probeWith(R"({"count": "many"})"),
         {"object 'World/probe': component 'Probe': field 'count': expected an integer, got "
          "\"many\""}},
        {"fraction for an int",
         probeWith(R"({"count": 2.5})"),
         {"field 'count': expected an integer, got 2.5"}},
        {"int out of range",
         probeWith(R"({"count": 3000000000})"),
         {"field 'count'", "out of the int range"}},
        {"float out of range",
         probeWith(R"({"speed": 1e300})"),
         {"field 'speed'", "out of the float range"}},
        {"integer beyond 64 bits",
         probeWith(R"({"count": 18446744073709551616})"),
         {"field 'count': expected an integer, got 1.8446744073709552e+19"}},
        {"number beyond a double",
         probeWith(R"({"speed": -1e400})"),
         {"test.json", "bad JSON", "-1e400"}},
        {"number for a flag",
         probeWith(R"({"flag": 1})"),
         {"field 'flag': expected true or false"}},
        {"short vector",
         probeWith(R"({"offset": [1, 2]})"),
         {"field 'offset': expected [x, y, z]"}},
        {"wrong type deep in a list",
         probeWith(R"({"history": [{"hits": 1}, {"notes": [1]}]})"),
         {"field 'history[1].notes[0]': expected a string, got 1"}},
        {"dangling reference",
         probeWith(R"({"target": {"object": "World/nobody"}})"),
         {"field 'target'", "no object at path 'World/nobody'", "no 'nobody' under 'World'"}},
        {"ambiguous reference",
         probeWith(R"({"target": {"object": "World/twin"}})"),
         {"field 'target'", "ambiguous: 2 objects named 'twin'"}},
        {"reference above the root",
         probeWith(R"({"target": {"object": "../../.."}})"),
         {"field 'target'", "goes above the root"}},
        {"reference not an object",
         probeWith(R"({"target": "World/other"})"),
         {"field 'target': expected {\"object\": PATH} or null"}},
        {"component missing on the target",
         probeWith(R"({"partner": {"object": "World/other"}})"),
         {"field 'partner'", "object 'World/other' has no component 'Probe'"}},
        {"component of another kind",
         probeWith(R"({"shape": {"object": "World/probe", "component": "Probe"}})"),
         {"field 'shape'", "'Probe' is not a 'Shape'"}},
        {"unknown asset",
         probeWith(R"({"palette": "cold"})"),
         {"field 'palette'", "no asset or template named 'cold'"}},
        {"asset of the wrong type",
         R"({"templates": {"cold": {}}, "objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"palette": "cold"}}]}]})",
         {"field 'palette'", "'cold' is a 'template', not a 'Palette'"}},
        {"asset field wrong",
         R"({"assets": {"warm": {"type": "Palette", "fields": {"layers": true}}}})",
         {"field 'assets.warm.layers': expected an integer, got true"}},
        {"unknown asset type",
         R"({"assets": {"warm": {"type": "Paint"}}})",
         {"unknown asset type 'Paint'"}},
        {"assets referring to each other",
         R"({"assets": {"a": {"type": "Palette", "fields": {"base": "b"}}, "b": {"type": "Palette", "fields": {"base": "a"}}}})",
         {"refers back to itself", "a -> b -> a"}},
        {"template reference outside the template",
         R"({"templates": {"t": {"components": [{"type": "Probe", "fields": {"target": {"object": "World"}}}]}},
            "objects": [{"name": "World"}]})",
         {"object 't'", "no object at path 'World'"}},
        {"missing required object",
         R"({"requires": ["playerPos"], "objects": [{"name": "a"}]})",
         {"test.json", "required object 'playerPos' is missing"}},
        {"inactive required object",
         R"({"requires": ["bgSound"], "objects": [{"name": "a", "active": false, "children": [{"name": "bgSound"}]}]})",
         {"required object 'bgSound' is not active"}},
        {"slash in a name",
         R"({"objects": [{"name": "a/b"}]})",
         {"must be non-empty and without '/'"}},
    };
    return cases;
}

TEST_F(IoTest, BrokenFilesFailWithTheirMessage) {
    for (const BrokenFile& broken : brokenFiles()) {
        SCOPED_TRACE(broken.what);
        // Only engine::Error is caught. An exception of another type leaves the loop and fails the
        // test at that row.
        try {
            parse(broken.text);
            // ADD_FAILURE records the failure and carries on, so a row that loads by mistake does
            // not hide the rows after it.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::Error& error) {
            for (const std::string& part : broken.message) {
                EXPECT_THAT(error.what(), HasSubstr(part));
            }
        }
    }
}

// A module's own check sees the record as read (nested fields by path, the components of the
// object a reference names) and its fault is reported at the place it was found.
TEST_F(IoTest, LoadChecksOfAModuleRunOnEveryRecordOfTheirType) {
    // The check below captures this by reference and stays registered with the app, so the list
    // has to outlive every parse in the test.
    std::vector<std::string> seen;
    app.types().addLoadCheck(
        engine::typeOf<Probe>(),
        [&](const engine::LoadedRecord& probe,
            const engine::TypeRegistry&) -> std::optional<std::string> {
            // A dotted path reaches into the nested record. The result is a pointer so that a
            // value that is not there can be told from 0, hence the null test before it is read.
            const int* hits = probe.integer("stats.hits");
            const std::optional<engine::LoadedRecord::Object> target = probe.object("target");
            // Only the first of the three files sets a target, so the list ends with one entry.
            // That target is the probe's own object, which has a single component: "World/probe
            // has 1".
            if (target) {
                seen.push_back(target->path + " has " + std::to_string(target->components.size()));
            }
            // The fault needs both conditions: no label in the file and more than 10 hits. The
            // three files try 3 hits without a label, 30 with one, and 30 without, and only the
            // last is refused.
            if (probe.text("label") == nullptr && hits != nullptr && *hits > 10) {
                return "too many hits for an unnamed probe";
            }
            // An empty result means the record is accepted; a string is taken as the fault.
            return std::nullopt;
        });
    parse(probeWith(R"({"stats": {"hits": 3}, "target": {"object": "World/probe"}})"));
    EXPECT_EQ(seen, std::vector<std::string>{"World/probe has 1"});
    parse(probeWith(R"({"stats": {"hits": 30}, "label": "named"})"));
    try {
        parse(probeWith(R"({"stats": {"hits": 30}})"));
        ADD_FAILURE() << "loaded without an error";
    } catch (const engine::Error& error) {
        // The check returned only the last part of this text. The object and component in front of
        // it are added by the loader.
        EXPECT_THAT(error.what(), HasSubstr("object 'World/probe': component 'Probe': too many "
                                            "hits for an unnamed probe"));
    }
}

TEST_F(IoTest, RunnerRequirementsAreCheckedToo) {
    engine::io::LoadOptions options;
    // These come from the caller, not from a "requires" list in the file. An entry may be a plain
    // name or a path, and the path is followed through the parents: "Level/ballPos" needs a child
    // of Level.
    options.requiredObjects = {"playerPos", "Level/ballPos"};
    EXPECT_NO_THROW(parse(
        R"({"objects": [{"name": "playerPos"}, {"name": "Level", "children": [{"name": "ballPos"}]}]})",
        options));
    EXPECT_THAT(
        [&] { parse(R"({"objects": [{"name": "playerPos"}]})", options); },
        ::testing::ThrowsMessage<engine::Error>(HasSubstr("no object at path 'Level/ballPos'")));
}

TEST_F(IoTest, BrokenIncludesFailWithTheFileNamed) {
    // The two files include each other, so starting from a.json leads back to a.json. All files
    // must be on disk before the parse, which looks for includes in the scratch folder.
    write("a.json", R"({"objects": [{"include": "b.json"}]})");
    write("b.json", R"({"objects": [{"include": "a.json"}]})");
    write("lib.json", R"({"assets": {"x": {"type": "Palette"}}})");
    write("lib2.json", R"({"assets": {"x": {"type": "Palette"}}})");
    write(
        "broken.json",
        R"({"objects": [{"name": "p", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})");
    // An include has two forms. Inside "objects" it puts the included object in that place; at the
    // top level it brings in shared declarations and the file may not have objects. That is why
    // broken.json appears twice: in the first form its bad field is reported, in the second it is
    // refused for having objects at all.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"objects": [{"include": "a.json"}]})",
         {"include cycle", "a.json -> ", "b.json -> ", "a.json"}},
        {R"({"objects": [{"include": "missing.json"}]})", {"missing.json: cannot read"}},
        {R"({"include": ["lib.json", "lib2.json"]})",
         {"lib2.json", "'x' is declared twice (first in ", "lib.json"}},
        {R"({"objects": [{"include": "broken.json"}]})",
         {"broken.json: object 'p': component 'Probe': field 'count'"}},
        {R"({"include": ["broken.json"]})", {"broken.json", "has objects"}},
    };
    for (const auto& [text, parts] : cases) {
        SCOPED_TRACE(text);
        try {
            parse(text);
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::Error& error) {
            for (const std::string& part : parts) {
                // Parts such as "(first in " and "lib.json" are matched separately, so whatever
                // folder is printed between them does not matter.
                EXPECT_THAT(error.what(), HasSubstr(part));
            }
        }
    }
}

}  // namespace
}  // namespace io_test
