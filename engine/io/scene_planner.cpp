/*
 * Turns scene JSON into a ScenePlan: trees of nodes with their components, plus assets and
 * templates, with references already resolved to indices. Planner works in two phases. Reading
 * walks the files and their includes, adds nodes, component types and asset names to the plan, and
 * queues the field values unread. Then finish() converts the queued values, when the names and
 * nodes they may refer to are all known, and checks required objects and asset cycles. Faults are
 * thrown as Error, with a Where that says which file, object, component and field is to blame.
 */
#include "engine/io/scene_planner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/io/json_value.h"
#include "engine/io/scene_json.h"

namespace engine::io {
namespace {

// Scene files are read as simdjson elements; plain values also come from nlohmann (scenario
// steps), so their readers take either.
using Json = json::Element;
using json::member;

// Counts the files open at one time, the top one included: with 32 on the include stack, entering
// one more fails.
constexpr size_t maxIncludeDepth = 32;

// Where a value sits, for messages: file, object path, component, field path. Values are checked
// by the ten thousand, so the fixed part is shared and only the field path is copied.
struct Place {
    std::string file;
    std::string object;
    std::string component;
};

struct Where {
    explicit Where(std::string file, std::string object = {}, std::string component = {},
                   std::string field = {})
        : place(std::make_shared<const Place>(
              Place{std::move(file), std::move(object), std::move(component)})),
          field(std::move(field)) {}

    const std::string& file() const { return place->file; }
    const std::string& object() const { return place->object; }

    // Leaves out the empty parts. A full prefix reads "a.json: object 'Root/Arm': component
    // 'Light': field 'points[2]'".
    std::string prefix() const {
        std::string text = place->file;
        if (!place->object.empty()) {
            text += ": object '" + cutText(place->object) + "'";
        }
        if (!place->component.empty()) {
            text += ": component '" + cutText(place->component) + "'";
        }
        if (!field.empty()) {
            text += ": field '" + cutText(field) + "'";
        }
        return text;
    }

    // Points to const because copies of a Where share it; a changed location needs a new Place, as
    // objectField makes.
    std::shared_ptr<const Place> place;
    std::string field;
};

// A field of the object itself (name, tag, transform) at `where`: the place is shared when it
// names no component, as objects' places do.
Where objectField(const Where& where, std::string field) {
    // Reusing a place that names a component would blame that component for a fault in the
    // object's own name, tag or transform.
    if (!where.place->component.empty()) {
        return Where(where.file(), where.object(), "", std::move(field));
    }
    Where at = where;
    at.field = std::move(field);
    return at;
}

// Being noreturn, it can end a function that returns a value, as in componentLink and convert,
// without a dummy return after it.
[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw Error(where.prefix() + ": " + message);
}

template <class J>
[[noreturn]] void expected(const Where& where, const std::string& what, const J& got) {
    fail(where, "expected " + what + ", got " + json::snippet(got));
}

// Fails on the first key that is not in `allowed` and lists the known ones, so a misspelt key is
// reported instead of being silently ignored. `object` must already be known to be a JSON object.
void checkKeys(Json object, std::initializer_list<std::string_view> allowed, const Where& where,
               std::string_view what) {
    for (const auto& [key, value] : json::fields(object)) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string list;
            for (std::string_view name : allowed) {
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            fail(where, "unknown key '" + cutText(key) + "' in " + std::string(what) +
                            " (known: " + list + ")");
        }
    }
}

// Hands the value back so that the check can sit inside an expression, as in the loops over assets
// and templates.
Json requireObject(Json value, const Where& where, const std::string& what) {
    if (!json::isObject(value)) {
        expected(where, what, value);
    }
    return value;
}

// Reads the number as a double and tests the range before narrowing, because converting a double
// beyond the float range is undefined. So 1e39 is refused, while 1e-50 passes and rounds to zero.
template <class J>
float readFloat(const J& value, const Where& where) {
    if (!json::isNumber(value)) {
        expected(where, "a number", value);
    }
    const double number = json::asDouble(value);
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        fail(where, "number " + json::snippet(value) + " is out of the float range");
    }
    return static_cast<float>(number);
}

// The number is taken as 64 bits first, so 3000000000 is reported as out of range instead of
// wrapping. `what` only changes the wording of the type error; enums use it.
template <class J>
int readInt(const J& value, const Where& where, const std::string& what = "an integer") {
    if (!json::isInteger(value)) {
        expected(where, what, value);
    }
    bool big = false;
    const int64_t number = json::asInteger(value, big);
    // `big` is tested first because `number` means nothing when the reader has flagged the value
    // as too large.
    if (big || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        fail(where, "integer " + json::snippet(value) + " is out of the int range");
    }
    return static_cast<int>(number);
}

// Null means that the file did not give the field. A RecordValue holds just what was written, so
// defaults of the type are not seen here.
const PlanValue* fieldOf(const RecordValue& record, std::string_view name) {
    for (const FieldValue& field : record.fields) {
        if (field.field->name == name) {
            return &field.value;
        }
    }
    return nullptr;
}

// A planned record as its type's load-time check sees it.
class PlannedRecord final : public LoadedRecord {
public:
    // `unit` holds the objects references point into; null where there are none (assets).
    PlannedRecord(const RecordValue& record, const UnitPlan* unit) : record_(record), unit_(unit) {}

    // Null covers three cases that the check cannot tell apart: the field is not in the file, it
    // holds another kind of value, or a step of a dotted path is not a record.
    const std::string* text(std::string_view field) const override {
        return valueAt<std::string>(field);
    }
    const int* integer(std::string_view field) const override { return valueAt<int>(field); }
    std::optional<Object> object(std::string_view field) const override {
        // Only object references are followed. A null reference has a negative node and gives
        // nullopt, like a field that was not given.
        const ObjectLink* link = valueAt<ObjectLink>(field);
        if (link == nullptr || link->node < 0 || unit_ == nullptr) {
            return std::nullopt;
        }
        const NodePlan& node = unit_->nodes[static_cast<size_t>(link->node)];
        Object object{node.path, {}};
        // Component types are complete at this point even if their fields are not: types are
        // planned while reading, fields only in convertPending().
        for (const ComponentPlan& component : node.components) {
            object.components.push_back(component.type);
        }
        return object;
    }

private:
    // Walks a dotted path through nested records. For "light.color" it finds "light" in the outer
    // record, requires it to be a record, drops the first six characters of the path and finds
    // "color" in that. Items of lists cannot be reached this way.
    template <class V>
    const V* valueAt(std::string_view path) const {
        const RecordValue* record = &record_;
        for (;;) {
            const size_t dot = path.find('.');
            // Without a dot left, `dot` is npos and substr returns the whole remaining path, which
            // is then the last step.
            const PlanValue* value = fieldOf(*record, path.substr(0, dot));
            if (value == nullptr) {
                return nullptr;
            }
            if (dot == std::string_view::npos) {
                return std::get_if<V>(&value->value);
            }
            record = std::get_if<RecordValue>(&value->value);
            if (record == nullptr) {
                return nullptr;
            }
            path.remove_prefix(dot + 1);
        }
    }

    // Both members only borrow, so a view must not outlive the record and unit it was made from.
    // record() uses it for the length of one check.
    const RecordValue& record_;
    const UnitPlan* unit_;
};

template <class J>
bool readBool(const J& value, const Where& where) {
    if (!json::isBool(value)) {
        expected(where, "true or false", value);
    }
    return json::asBool(value);
}

template <class J>
std::string readString(const J& value, const Where& where) {
    if (!json::isString(value)) {
        expected(where, "a string", value);
    }
    return std::string(json::asString(value));
}

// The exact count is checked before copying, so `index` cannot run past the array: for N = 3, both
// [1, 2] and [1, 2, 3, 4] fail with `what` as the expected shape.
template <size_t N, class J>
std::array<float, N> readNumbers(const J& value, const Where& where, const std::string& what) {
    if (!json::isArray(value) || json::arraySize(value) != N) {
        expected(where, what, value);
    }
    std::array<float, N> numbers{};
    size_t index = 0;
    for (const auto& item : json::items(value)) {
        numbers[index++] = readFloat(item, where);
    }
    return numbers;
}

template <class J>
glm::vec3 readVec3(const J& value, const Where& where) {
    const auto n = readNumbers<3>(value, where, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

const std::string quatShape = "[x, y, z] (Euler degrees) or [x, y, z, w]";

// The length of the array picks the meaning: three numbers are Euler angles in degrees, four are a
// quaternion. Any other shape falls through to readNumbers<4>, whose message names both forms.
template <class J>
glm::quat readQuat(const J& value, const Where& where) {
    if (json::isArray(value) && json::arraySize(value) == 3) {
        return quatFromEuler(readVec3(value, where));
    }
    const auto n = readNumbers<4>(value, where, quatShape);
    // Files write x, y, z, w, but the glm constructor takes w first. [0, 0, 0, 1] therefore
    // becomes quat(1, 0, 0, 0), the identity.
    const glm::quat rotation(n[3], n[0], n[1], n[2]);
    // A quaternion of zero length has no direction and cannot be normalised. Other lengths are
    // kept as written: [0, 0, 0, 2] is returned with length 2.
    if (glm::length(rotation) < 1e-6f) {
        fail(where, "a rotation quaternion cannot be zero");
    }
    return rotation;
}

// Three numbers get an alpha of 1, so [1, 0, 0] is opaque red. Components are not limited to 0..1,
// only to the float range.
template <class J>
Color readColor(const J& value, const Where& where) {
    if (json::isArray(value) && json::arraySize(value) == 3) {
        const auto n = readNumbers<3>(value, where, "[r, g, b] or [r, g, b, a]");
        return {n[0], n[1], n[2], 1.0f};
    }
    const auto n = readNumbers<4>(value, where, "[r, g, b] or [r, g, b, a]");
    return {n[0], n[1], n[2], n[3]};
}

// Converts the kinds that need nothing but the value itself. An empty result means that the kind
// is a reference, record or list and needs a Planner; a bad value of a plain kind throws instead.
// Callers must keep the two apart.
template <class J>
std::optional<PlanValue> plainValue(const ValueType& type, const J& value, const Where& where) {
    switch (type.kind) {
        case ValueKind::Bool:
            return PlanValue{readBool(value, where)};
        case ValueKind::Int:
            return PlanValue{readInt(value, where)};
        case ValueKind::Float:
            return PlanValue{readFloat(value, where)};
        case ValueKind::String:
            return PlanValue{readString(value, where)};
        case ValueKind::Vec2: {
            const auto n = readNumbers<2>(value, where, "[x, y]");
            return PlanValue{glm::vec2(n[0], n[1])};
        }
        case ValueKind::Vec3:
            return PlanValue{readVec3(value, where)};
        case ValueKind::Quat:
            return PlanValue{readQuat(value, where)};
        case ValueKind::Color:
            return PlanValue{readColor(value, where)};
        case ValueKind::Enum:
            // Any number in the int range is accepted; it is not compared with the enum's members
            // here.
            return PlanValue{readInt(value, where, "an enum number")};
        default:
            return std::nullopt;
    }
}

// Builds field paths for messages: "" and "light" give "light", then "light" and "color" give
// "light.color".
std::string joinField(const std::string& outer, const std::string& inner) {
    return outer.empty() ? inner : outer + "." + inner;
}

// Which unit a value belongs to and who owns it, for references.
struct Scope {
    int unit = -1;         // -1 the scene, >= 0 a template; ignored when !objects
    int owner = -1;        // node of the component, for relative paths
    int dependent = -1;    // asset whose dependencies grow with the assets named here
    bool objects = false;  // object and component references allowed
};

// Fields of a component, kept unread until convertPending(). The component is named by indices,
// not by a pointer, because the vectors of units, nodes and components still grow while files are
// read. `fields` is a view into a parsed document, which has to stay alive until then.
struct PendingComponent {
    int unit;
    int node;
    int slot;
    Json fields;
};

// The same for an asset; `asset` is its index in the plan's assets.
struct PendingAsset {
    int asset;
    Json fields;
};

// `file` is the file that asked for the object, and gets the blame if the object is not there.
struct Requirement {
    std::string name;
    std::string file;
};

// What the place of use imposes on an object read from a file. `name` beats all other names and is
// set for templates; `entry` is set for an include with overrides. Both empty means the object is
// taken as it stands.
struct NodeOverrides {
    std::optional<std::string> name;
    std::optional<Json> entry;  // an include entry whose name, tag, active and transform win
};

// Makes one plan and is then done: names, caches and queues build up in the members and are not
// reset. Each public method reads its input and ends with finish(), without which the plan would
// have no field values.
class Planner {
public:
    Planner(const TypeRegistry& types, const LoadOptions& options)
        : types_(types),
          options_(options),
          plan_(std::make_shared<ScenePlan>()),
          reader_(options.limits) {}

    std::shared_ptr<ScenePlan> planFile(const std::filesystem::path& path) {
        const std::string file = path.string();
        plan_->source = file;
        const Json document = load(path);
        // The canonical path is the file's key, so an include that leads back to this file through
        // another spelling of the path is still recognised as a cycle.
        readScene(document, file, path.parent_path(), canonical(path));
        return finish();
    }

    // For text that is not read from a file. `source` serves as file name in messages and as key
    // on the include stack, and `folder` is where relative file names start.
    std::shared_ptr<ScenePlan> planText(std::string_view text, std::string_view source,
                                        const std::filesystem::path& folder) {
        plan_->source = std::string(source);
        const Json document = reader_.parse(text, source);
        requireObject(document, Where{std::string(source)}, "a JSON object at the top");
        readScene(document, std::string(source), folder, std::string(source));
        return finish();
    }

    // Plans a file as a template named after its one object and leaves the scene without nodes.
    // `name` is returned because the template need not be the first in the plan: those the file
    // itself declares or includes are added before it.
    std::shared_ptr<ScenePlan> planTemplate(const std::filesystem::path& path, std::string& name) {
        plan_->source = path.string();
        const Json document = load(path);
        const std::optional<Json> first = firstObject(document);
        const std::optional<Json> named =
            first && json::isObject(*first) ? member(*first, "name") : std::nullopt;
        if (!named || !json::isString(*named)) {
            fail(Where{path.string()}, "a template file holds one object with a name");
        }
        name = std::string(json::asString(*named));
        // This loads the same file again, but load() answers from its cache, so it is parsed once.
        declareTemplateFile(name, path, Where{path.string()});
        return finish();
    }

private:
    // ---- files ----

    // A file's key: its path with links resolved. Prefabs are included many times over, so each
    // path is resolved once (each resolution asks the file system about every folder on it).
    const std::string& canonical(const std::filesystem::path& path) {
        // The entry is created empty and filled on first use. References into a std::map stay
        // valid while others are added, so the returned one can be held across later calls.
        auto [found, added] = canonical_.try_emplace(path.string());
        if (added) {
            std::error_code ignored;
            found->second = std::filesystem::weakly_canonical(path, ignored).string();
        }
        return found->second;
    }

    // Caches documents by canonical path, so two spellings of one file share a parse. Only
    // documents with an object at the top reach the cache, which later code relies on when it
    // looks up members.
    Json load(const std::filesystem::path& path) {
        const std::string key = canonical(path);
        auto found = parsed_.find(key);
        if (found != parsed_.end()) {
            return found->second;
        }
        const Json document = reader_.read(path);
        requireObject(document, Where{path.string()}, "a JSON object at the top");
        parsed_.emplace(key, document);
        return document;
    }

    // The first item of the "objects" array of a document, if it has one.
    static std::optional<Json> firstObject(Json document) {
        const std::optional<Json> objects = member(document, "objects");
        if (!objects || !json::isArray(*objects) || json::arraySize(*objects) == 0) {
            return std::nullopt;
        }
        // The item may be any JSON value; callers test that it is an object before they use it as
        // one.
        return *json::items(*objects).begin();
    }

    // A missing value, one that is not an array and an empty array all count as 0.
    static size_t arrayLength(const std::optional<Json>& value) {
        return value && json::isArray(*value) ? json::arraySize(*value) : 0;
    }

    // Relative names start at the folder of the file that contains them, not at the top scene:
    // "props/lamp.json" named by a file in "scenes" gives "scenes/props/lamp.json". Whether the
    // file exists shows only when it is loaded.
    std::filesystem::path resolveFile(Json name, const std::filesystem::path& folder,
                                      const Where& where) {
        const std::string text = readString(name, where);
        if (text.empty()) {
            fail(where, "an empty file name");
        }
        const std::filesystem::path path(text);
        return path.is_absolute() ? path : folder / path;
    }

    // Guards against a file that includes itself, directly or not.
    class Entering {
    public:
        Entering(Planner& planner, const std::string& key, const Where& where) : planner_(planner) {
            auto& stack = planner.includeStack_;
            // The stack holds only the files being read right now, so using one prefab twice side
            // by side is fine. With a and b open, entering a again fails with "include cycle: a ->
            // b -> a".
            if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
                std::string chain;
                for (const std::string& file : stack) {
                    chain += file + " -> ";
                }
                fail(where, "include cycle: " + chain + key);
            }
            if (stack.size() >= maxIncludeDepth) {
                fail(where, "includes nested deeper than " + std::to_string(maxIncludeDepth));
            }
            // The push must stay the last step. If the constructor throws, the destructor does not
            // run, so nothing may have been pushed by then or the stack would keep a stale entry.
            stack.push_back(key);
        }
        ~Entering() { planner_.includeStack_.pop_back(); }

    private:
        Planner& planner_;
    };

    void readScene(Json document, const std::string& file, const std::filesystem::path& folder,
                   const std::string& key) {
        // Stays on the stack through declarations and objects alike, so a cycle is caught
        // whichever of them leads back here.
        Entering entering(*this, key, Where{file});
        readDeclarations(document, file, folder, key);
        if (const std::optional<Json> objects = member(document, "objects")) {
            // The two -1 mean the scene itself as unit and no parent, so these objects become
            // roots of the scene.
            readObjects(*objects, -1, -1, file, folder, Where{file, "", "", "objects"});
        }
    }

    // include, requires, assets and templates of a file, merged once per file.
    void readDeclarations(Json document, const std::string& file,
                          const std::filesystem::path& folder, const std::string& key) {
        const Where where{file};
        checkKeys(document, {"include", "requires", "assets", "templates", "objects"}, where,
                  "a scene file");
        // A prefab placed ten times comes through here ten times but declares its assets once;
        // without this, the second pass would fail in addAssetName as a double declaration. The
        // key goes in before the contents are read.
        if (!merged_.insert(key).second) {
            return;
        }
        if (const std::optional<Json> includes = member(document, "include")) {
            readLibraries(*includes, folder, where);
        }
        if (const std::optional<Json> required = member(document, "requires")) {
            readRequires(*required, file);
        }
        if (const std::optional<Json> assets = member(document, "assets")) {
            for (const auto& [name, declared] :
                 json::fields(requireObject(*assets, where, "an object of assets"))) {
                declareAsset(std::string(name), declared, file);
            }
        }
        if (const std::optional<Json> templates = member(document, "templates")) {
            for (const auto& [name, declared] :
                 json::fields(requireObject(*templates, where, "an object of templates"))) {
                declareTemplate(std::string(name), declared, file, folder);
            }
        }
    }

    // Includes at the top of a file bring in only declarations, so a library with objects is
    // refused instead of having them dropped. An empty "objects" array is accepted.
    void readLibraries(Json includes, const std::filesystem::path& folder, const Where& where) {
        if (!json::isArray(includes)) {
            expected(where, "an array of file names for \"include\"", includes);
        }
        for (Json name : json::items(includes)) {
            const std::filesystem::path path = resolveFile(name, folder, where);
            const std::string key = canonical(path);
            // Lives for one turn of the loop, so libraries listed next to each other do not count
            // as nested.
            Entering entering(*this, key, where);
            const Json library = load(path);
            if (arrayLength(member(library, "objects")) > 0) {
                fail(Where{path.string()},
                     "a file included for its assets and templates has objects; include it from "
                     "an object list to insert them");
            }
            readDeclarations(library, path.string(), path.parent_path(), key);
        }
    }

    // Names are only collected here, as the objects may come later or from another file.
    // checkRequirements() looks for them in the finished scene, including those asked for by
    // included files.
    void readRequires(Json required, const std::string& file) {
        if (!json::isArray(required)) {
            expected(Where{file}, "an array of object names for \"requires\"", required);
        }
        for (Json name : json::items(required)) {
            requirements_.push_back({readString(name, Where{file, "", "", "requires"}), file});
        }
    }

    // ---- assets and templates ----

    int addAssetName(const std::string& name, const std::string& file, const Where& where) {
        // Assets and templates share one set of names across all files of the plan, and one index.
        // The new entry takes the current size as its index, 3 when there are three, and
        // plan_->assets and prototypes_ must grow together to keep that index valid in both. The
        // prototype is null until the caller sets it.
        if (name.empty()) {
            fail(where, "an asset or template needs a name");
        }
        auto [found, inserted] = assetNames_.emplace(name, static_cast<int>(plan_->assets.size()));
        if (!inserted) {
            fail(where, "asset or template '" + cutText(name) + "' is declared twice (first in " +
                            plan_->assets[static_cast<size_t>(found->second)].file + ")");
        }
        AssetPlan asset;
        asset.name = name;
        asset.file = file;
        plan_->assets.push_back(std::move(asset));
        prototypes_.emplace_back();
        return found->second;
    }

    // Records the asset's type and makes a prototype, but leaves its fields for convertPending(),
    // since they may name assets declared further down or in another file.
    void declareAsset(const std::string& name, Json declared, const std::string& file) {
        const Where where{file, "", "", "assets." + name};
        requireObject(declared, where, "{\"type\": TYPE, \"fields\": {...}}");
        checkKeys(declared, {"type", "fields"}, where, "an asset");
        const std::optional<Json> typeName = member(declared, "type");
        if (!typeName) {
            fail(where, "an asset needs a \"type\"");
        }
        const std::string type = readString(*typeName, where);
        const TypeInfo* info = types_.find(type);
        if (info == nullptr) {
            fail(where, "unknown asset type '" + cutText(type) + "'");
        }
        if (!info->createAsset) {
            fail(where, "'" + cutText(type) + "' is not an asset type that files can declare");
        }
        const int index = addAssetName(name, file, where);
        plan_->assets[static_cast<size_t>(index)].type = info;
        // The prototype is what assetLink() shows to a field's type to learn whether the asset
        // fits there.
        prototypes_[static_cast<size_t>(index)] = info->createAsset();
        if (const std::optional<Json> fields = member(declared, "fields")) {
            pendingAssets_.push_back({index, *fields});
        }
    }

    // A template has two numbers: its index among the assets, by which it is referred to, and its
    // unit, which holds its nodes. With five assets and two templates present it gets asset 5 and
    // unit 2, and templateAssets_[2] = 5 leads back from unit to asset.
    int addTemplateUnit(const std::string& name, const std::string& file, const Where& where) {
        const int asset = addAssetName(name, file, where);
        const int unit = static_cast<int>(plan_->templates.size());
        plan_->templates.emplace_back();
        templateAssets_.push_back(asset);
        plan_->assets[static_cast<size_t>(asset)].templateUnit = unit;
        // The prototype builds nothing; it exists so that assetLink() can test whether a field
        // accepts a template.
        prototypes_[static_cast<size_t>(asset)] =
            std::make_shared<ObjectTemplate>(name, [](GameObject&) {});
        return unit;
    }

    // A template is either written in place or taken from its own file. In both cases the key
    // becomes the name of its root object, which is why an inline "name" is refused.
    void declareTemplate(const std::string& name, Json declared, const std::string& file,
                         const std::filesystem::path& folder) {
        const Where where{file, "", "", "templates." + name};
        requireObject(declared, where, "an object, or {\"file\": NAME}");
        if (const std::optional<Json> fileName = member(declared, "file")) {
            checkKeys(declared, {"file"}, where, "a template file reference");
            declareTemplateFile(name, resolveFile(*fileName, folder, where), where);
            return;
        }
        if (member(declared, "name")) {
            fail(where, "a template is named by its key; remove \"name\"");
        }
        const int unit = addTemplateUnit(name, file, where);
        readObject(declared, unit, -1, file, folder, NodeOverrides{name, std::nullopt});
    }

    // Reads the file's own declarations first, then its single object as the root of a new unit.
    // `name` replaces the object's own name, so one file can serve several templates under
    // different names.
    void declareTemplateFile(const std::string& name, const std::filesystem::path& path,
                             const Where& where) {
        const std::string key = canonical(path);
        Entering entering(*this, key, where);
        const Json document = load(path);
        const std::string file = path.string();
        readDeclarations(document, file, path.parent_path(), key);
        const std::optional<Json> only = firstObject(document);
        // The count has to be tested first: only when it is 1 is `only` sure to hold a value. An
        // include entry is refused because the root must be a plain object.
        if (arrayLength(member(document, "objects")) != 1 || !json::isObject(*only) ||
            member(*only, "include")) {
            fail(Where{file}, "a template file holds exactly one object in \"objects\"");
        }
        const int unit = addTemplateUnit(name, file, where);
        readObject(*only, unit, -1, file, path.parent_path(), NodeOverrides{name, std::nullopt});
    }

    // ---- objects ----

    UnitPlan& unitPlan(int unit) {
        // Unit -1 is the scene. The reference lasts only until another template is added, because
        // plan_->templates may then move its units; after reading objects or declarations, call
        // this again.
        return unit < 0 ? plan_->scene : plan_->templates[static_cast<size_t>(unit)];
    }

    // Adds the entries under `parent`, or as roots when it is -1, in file order. Each object is
    // finished with its children before the next begins, so a parent has a lower index than its
    // descendants.
    void readObjects(Json list, int unit, int parent, const std::string& file,
                     const std::filesystem::path& folder, const Where& where) {
        if (!json::isArray(list)) {
            expected(where, "an array of objects", list);
        }
        for (Json entry : json::items(list)) {
            requireObject(entry, where, "an object");
            if (member(entry, "include")) {
                readInclude(entry, unit, parent, folder, where);
            } else {
                readObject(entry, unit, parent, file, folder, {});
            }
        }
    }

    // An include without overrides inserts all objects of the prefab under `parent`. With a name,
    // tag, active flag or transform, the prefab must hold one plain object, as it would be unclear
    // which of several the overrides are meant for.
    void readInclude(Json entry, int unit, int parent, const std::filesystem::path& folder,
                     const Where& where) {
        checkKeys(entry, {"include", "name", "tag", "active", "transform"}, where, "an include");
        const std::filesystem::path path = resolveFile(*member(entry, "include"), folder, where);
        const std::string key = canonical(path);
        // Held while the prefab's objects are read, so a prefab that includes itself among its own
        // children is caught.
        Entering entering(*this, key, where);
        const Json prefab = load(path);
        const std::string file = path.string();
        readDeclarations(prefab, file, path.parent_path(), key);
        const size_t count = arrayLength(member(prefab, "objects"));
        if (count == 0) {
            fail(Where{file}, "a prefab holds its objects in \"objects\"");
        }
        // The keys have been checked and "include" is known to be there, so a single key means
        // that there are no overrides.
        if (json::fields(entry).size() == 1) {
            // The prefab's own file and folder are passed on, so messages name the prefab and its
            // relative includes start from where it lies.
            readObjects(*member(prefab, "objects"), unit, parent, file, path.parent_path(),
                        Where{file});
            return;
        }
        const Json only = *firstObject(prefab);
        if (count != 1 || !json::isObject(only) || member(only, "include")) {
            fail(where, "overrides on an include need a prefab of one plain object");
        }
        readObject(only, unit, parent, file, path.parent_path(),
                   NodeOverrides{std::nullopt, entry});
    }

    // Changes only the parts that are given. An include entry with just a "position" thus moves
    // the prefab and keeps its rotation and scale.
    void applyTransform(Json transform, NodePlan& node, const Where& where) {
        requireObject(transform, where, "{\"position\", \"rotation\", \"scale\"}");
        checkKeys(transform, {"position", "rotation", "scale"}, where, "a transform");
        if (const std::optional<Json> position = member(transform, "position")) {
            node.position = readVec3(*position, objectField(where, "position"));
        }
        if (const std::optional<Json> rotation = member(transform, "rotation")) {
            node.rotation = readQuat(*rotation, objectField(where, "rotation"));
        }
        if (const std::optional<Json> scale = member(transform, "scale")) {
            node.scale = readVec3(*scale, objectField(where, "scale"));
        }
    }

    // readObject() calls this first with the object and then with the include entry, so the entry
    // wins key by key and whatever it leaves out stays.
    void applyLooks(Json declared, NodePlan& node, const Where& where) {
        if (const std::optional<Json> tag = member(declared, "tag")) {
            node.tag = readString(*tag, objectField(where, "tag"));
        }
        if (const std::optional<Json> active = member(declared, "active")) {
            node.active = readBool(*active, objectField(where, "active"));
        }
        if (const std::optional<Json> transform = member(declared, "transform")) {
            applyTransform(*transform, node, where);
        }
    }

    // The object's name; its place in messages is "PARENT/?" until it is known. That place is
    // only made for a message: objects are read by the thousand.
    std::string readName(Json declared, const NodeOverrides& overrides, const std::string& file,
                         const std::string& parentPath) {
        const auto unnamed = [&](std::string field) {
            return Where(file, parentPath + "?", "", std::move(field));
        };
        const auto text = [&](Json value) {
            if (!json::isString(value)) {
                expected(unnamed("name"), "a string", value);
            }
            return std::string(json::asString(value));
        };
        // Later sources replace earlier ones: this default, the object's own name, the include
        // entry's, then the name a template is declared under.
        std::string name = "GameObject";
        if (const std::optional<Json> given = member(declared, "name")) {
            name = text(*given);
        }
        if (overrides.entry) {
            if (const std::optional<Json> renamed = member(*overrides.entry, "name")) {
                name = text(*renamed);
            }
        }
        if (overrides.name) {
            name = *overrides.name;
        }
        // resolvePath() splits paths at '/', so an object with one in its name could not be
        // addressed. Only the final name is tested; an empty one in a prefab is fine if the
        // include renames it.
        if (name.empty() || name.find('/') != std::string::npos) {
            fail(unnamed(""),
                 "object name '" + cutText(name) + "' must be non-empty and without '/'");
        }
        return name;
    }

    // Adds one node, then its components, then its children by recursion. `parent` is an index
    // within the same unit, or -1 for a root.
    void readObject(Json declared, int unit, int parent, const std::string& file,
                    const std::filesystem::path& folder, const NodeOverrides& overrides) {
        UnitPlan* plan = &unitPlan(unit);
        const std::string parentPath =
            parent < 0 ? "" : plan->nodes[static_cast<size_t>(parent)].path + "/";
        if (!json::isObject(declared)) {
            expected(Where{file, parentPath + "?"}, "an object", declared);
        }
        const std::string name = readName(declared, overrides, file, parentPath);
        const Where where(file, parentPath + name);
        checkKeys(declared, {"name", "tag", "active", "transform", "components", "children"}, where,
                  "an object");
        const int index = static_cast<int>(plan->nodes.size());
        plan->nodes.push_back(NodePlan{});
        // This reference is good only until the next node is added, since the vector may move. The
        // node's own data is therefore filled in before the children are read, and nothing touches
        // `node` or `plan` after that.
        NodePlan& node = plan->nodes.back();
        node.name = name;
        node.parent = parent;
        node.file = file;
        node.path = where.object();
        applyLooks(declared, node, where);
        if (overrides.entry) {
            applyLooks(*overrides.entry, node, where);
        }
        if (parent < 0) {
            plan->roots.push_back(index);
        } else {
            // The parent is looked up by index after the push above, which may have moved it.
            plan->nodes[static_cast<size_t>(parent)].children.push_back(index);
        }
        if (const std::optional<Json> components = member(declared, "components")) {
            readComponents(*components, unit, index, where);
        }
        if (const std::optional<Json> children = member(declared, "children")) {
            readObjects(*children, unit, index, file, folder, where);
        }
    }

    // Appends components in file order; the position in that order is the slot by which links and
    // pending fields name them. Field values are queued, because they may refer to objects that
    // have not been read yet.
    void readComponents(Json list, int unit, int node, const Where& where) {
        if (!json::isArray(list)) {
            expected(where, "an array of components", list);
        }
        for (Json declared : json::items(list)) {
            requireObject(declared, where, "{\"type\": TYPE, \"fields\": {...}}");
            checkKeys(declared, {"type", "enabled", "fields"}, where, "a component");
            const std::optional<Json> typeName = member(declared, "type");
            if (!typeName) {
                fail(where, "a component needs a \"type\"");
            }
            const std::string type = readString(*typeName, where);
            const TypeInfo* info = types_.find(type);
            if (info == nullptr) {
                fail(where, "unknown component type '" + cutText(type) + "'");
            }
            // A type can be known to the registry and still be refused here, when it is no
            // component or was registered without a create function.
            if (!info->isComponent() || !info->create) {
                fail(where, "'" + cutText(type) + "' is not a component type that files can add");
            }
            ComponentPlan component;
            component.type = info;
            if (const std::optional<Json> enabled = member(declared, "enabled")) {
                component.enabled =
                    readBool(*enabled, Where{where.file(), where.object(), type, "enabled"});
            }
            std::vector<ComponentPlan>& components =
                unitPlan(unit).nodes[static_cast<size_t>(node)].components;
            components.push_back(std::move(component));
            if (const std::optional<Json> fields = member(declared, "fields")) {
                // The component has just been pushed, so its slot is the size less one: the third
                // component gets slot 2.
                pendingComponents_.push_back(
                    {unit, node, static_cast<int>(components.size()) - 1, *fields});
            }
        }
    }

    // ---- values ----

    PlanValue convert(const ValueType& type, Json value, const Where& where, const Scope& scope) {
        if (std::optional<PlanValue> plain = plainValue(type, value, where)) {
            return *plain;
        }
        switch (type.kind) {
            case ValueKind::Object:
                return PlanValue{objectLink(value, where, scope)};
            case ValueKind::Component:
                return PlanValue{componentLink(type, value, where, scope)};
            case ValueKind::Asset:
                return PlanValue{assetLink(type, value, where, scope)};
            case ValueKind::Record:
                return PlanValue{record(*type.target(), value, where, scope)};
            case ValueKind::List:
                return PlanValue{list(type, value, where, scope)};
            default:
                fail(where, "field kind not readable from files");
        }
    }

    // Converts the given fields in file order and fails on a name the type does not know. Fields
    // left out are not added.
    RecordValue record(const TypeInfo& info, Json value, const Where& where, const Scope& scope) {
        if (!json::isObject(value)) {
            expected(where, "an object with fields of '" + info.name + "'", value);
        }
        RecordValue result;
        for (const auto& [name, fieldValue] : json::fields(value)) {
            const FieldInfo* field = info.field(name);
            Where inner = where;
            inner.field = joinField(where.field, std::string(name));
            if (field == nullptr) {
                fail(inner, "unknown field of '" + info.name + "'");
            }
            result.fields.push_back({field, convert(*field->type, fieldValue, inner, scope)});
        }
        // Runs after the fields are converted, so the check can follow links to other objects. A
        // nested record is checked on its own before the record around it. Assets pass no unit, as
        // they have no objects to point to.
        if (const LoadCheck* check = types_.loadCheck(info)) {
            const PlannedRecord view(result, scope.objects ? &unitPlan(scope.unit) : nullptr);
            if (std::optional<std::string> fault = (*check)(view, types_)) {
                fail(where, *fault);
            }
        }
        return result;
    }

    // Items share one element type and differ only in the path used for messages: "points" becomes
    // "points[0]", "points[1]" and so on.
    ListValue list(const ValueType& type, Json value, const Where& where, const Scope& scope) {
        if (!json::isArray(value)) {
            expected(where, "an array", value);
        }
        ListValue result;
        result.items.reserve(json::arraySize(value));
        size_t index = 0;
        for (Json item : json::items(value)) {
            Where inner = where;
            // Appended piece by piece: GCC 12 warns falsely on "[" + std::to_string(i).
            inner.field += '[';
            inner.field += std::to_string(index++);
            inner.field += ']';
            result.items.push_back(convert(*type.element, item, inner, scope));
        }
        return result;
    }

    void requireObjects(const Scope& scope, const Where& where) {
        // An asset's scope has unit -1, the same number as the scene, so without this test its
        // paths would be looked up among the scene's objects.
        if (!scope.objects) {
            fail(where, "assets cannot refer to scene objects");
        }
    }

    // Checks the shape and keys of a reference and returns its "object" value, which the caller
    // still has to read as a string.
    Json referenceSpec(Json value, const Where& where, const std::string& shape,
                       std::initializer_list<std::string_view> keys) {
        if (!json::isObject(value) || !member(value, "object")) {
            expected(where, shape, value);
        }
        checkKeys(value, keys, where, "a reference");
        return *member(value, "object");
    }

    ObjectLink objectLink(Json value, const Where& where, const Scope& scope) {
        // Null is accepted before the scope is checked, so an asset may hold a null object field
        // even though it cannot name an object.
        if (json::isNull(value)) {
            return {};
        }
        requireObjects(scope, where);
        const Json path = referenceSpec(value, where, "{\"object\": PATH} or null", {"object"});
        return {resolvePath(scope, readString(path, where), where)};
    }

    // Finds the target object, then the first of its components that is of the wanted kind,
    // derived types included. With slots [A, B, B] and B wanted, the link is slot 1. Without
    // "component" the field's own type is what is wanted.
    ComponentLink componentLink(const ValueType& type, Json value, const Where& where,
                                const Scope& scope) {
        if (json::isNull(value)) {
            return {};
        }
        requireObjects(scope, where);
        const Json path =
            referenceSpec(value, where, "{\"object\": PATH, \"component\": TYPE} or null",
                          {"object", "component"});
        const int node = resolvePath(scope, readString(path, where), where);
        const TypeInfo* wanted = type.target();
        if (const std::optional<Json> named = member(value, "component")) {
            const std::string typeName = readString(*named, where);
            const TypeInfo* info = types_.find(typeName);
            if (info == nullptr || !info->isComponent()) {
                fail(where, "unknown component type '" + cutText(typeName) + "'");
            }
            // A named type may only narrow the field's type, or the link could point to a
            // component that the field cannot hold.
            if (!info->isKindOf(*wanted)) {
                fail(where, "'" + cutText(typeName) + "' is not a '" + wanted->name + "'");
            }
            wanted = info;
        }
        // The target may come later in the file than the reference; that works because links are
        // resolved only after all nodes and components are in the plan.
        const NodePlan& target = unitPlan(scope.unit).nodes[static_cast<size_t>(node)];
        for (size_t slot = 0; slot < target.components.size(); ++slot) {
            if (target.components[slot].type->isKindOf(*wanted)) {
                return {node, static_cast<int>(slot)};
            }
        }
        fail(where, "object '" + target.path + "' has no component '" + wanted->name + "'");
    }

    AssetLink assetLink(const ValueType& type, Json value, const Where& where, const Scope& scope) {
        if (json::isNull(value)) {
            return {};
        }
        if (!json::isString(value)) {
            expected(where, "the name of a '" + type.target()->name + "' asset or null", value);
        }
        const std::string_view name = json::asString(value);
        // The map compares with std::less<>, so a string_view can be looked up without building a
        // string.
        auto found = assetNames_.find(name);
        if (found == assetNames_.end()) {
            fail(where, "no asset or template named '" + cutText(name) + "'");
        }
        const size_t index = static_cast<size_t>(found->second);
        // The prototype answers for the asset, which has not been loaded or built at this point. A
        // template has no TypeInfo in the plan, hence the fixed word in the message.
        if (!type.assetAccepts(*prototypes_[index])) {
            const AssetPlan& asset = plan_->assets[index];
            fail(where, "'" + cutText(name) + "' is a '" +
                            (asset.type != nullptr ? asset.type->name : std::string("template")) +
                            "', not a '" + type.target()->name + "'");
        }
        // Records the edge that checkAssetCycles() follows. Naming the same asset twice adds it
        // twice; visit() removes the repeats. Values in the scene have no dependent and add
        // nothing.
        if (scope.dependent >= 0) {
            plan_->assets[static_cast<size_t>(scope.dependent)].dependencies.push_back(
                found->second);
        }
        return {found->second};
    }

    // ---- paths ----

    int resolvePath(const Scope& scope, const std::string& path, const Where& where) {
        // Paths stay inside the unit they are written in, so a template cannot reach objects of
        // the scene. "../Lamp/Bulb" starts at the owner, goes up to its parent, then down to Lamp
        // and Bulb. "Root/Arm" picks the root by name and steps down from there.
        const UnitPlan& unit = unitPlan(scope.unit);
        if (path.empty()) {
            fail(where, "an empty object path");
        }
        std::vector<std::string> steps;
        size_t start = 0;
        while (true) {
            const size_t slash = path.find('/', start);
            // For the last step `slash` is npos and the length comes out larger than the text, so
            // substr takes all that is left. Doubled, leading or trailing slashes give an empty
            // step, which uniqueNamed() refuses.
            steps.push_back(path.substr(start, slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        int node = -1;
        size_t first = 0;
        if (steps[0] == "." || steps[0] == "..") {
            if (scope.owner < 0) {
                fail(where, "relative path '" + cutText(path) + "' outside a component");
            }
            node = scope.owner;
        } else {
            node = uniqueNamed(unit, unit.roots, steps[0], path, "at the root", where);
            // The first step was used up in finding the root. For a relative path `first` stays 0,
            // as "." or ".." still has to be walked.
            first = 1;
        }
        for (size_t index = first; index < steps.size(); ++index) {
            node = step(unit, node, steps[index], path, where);
        }
        return node;
    }

    // "." and ".." work at any place in a path, not just at the start. Going up from a root fails,
    // since its parent is -1.
    int step(const UnitPlan& unit, int node, const std::string& name, const std::string& path,
             const Where& where) {
        const NodePlan& from = unit.nodes[static_cast<size_t>(node)];
        if (name == ".") {
            return node;
        }
        if (name == "..") {
            if (from.parent < 0) {
                fail(where, "path '" + cutText(path) + "' goes above the root '" + from.path + "'");
            }
            return from.parent;
        }
        return uniqueNamed(unit, from.children, name, path, "under '" + from.path + "'", where);
    }

    // Siblings may share a name; that is an error only when a path has to choose between them. All
    // candidates are counted instead of stopping at the first, so that the message can say how
    // many there are.
    int uniqueNamed(const UnitPlan& unit, const std::vector<int>& candidates,
                    const std::string& name, const std::string& path, const std::string& place,
                    const Where& where) {
        if (name.empty()) {
            fail(where, "object path '" + cutText(path) + "' has an empty step");
        }
        int found = -1;
        int count = 0;
        for (int candidate : candidates) {
            if (unit.nodes[static_cast<size_t>(candidate)].name == name) {
                found = found < 0 ? candidate : found;
                ++count;
            }
        }
        if (count == 0) {
            fail(where, "no object at path '" + cutText(path) + "' (no '" + cutText(name) + "' " +
                            place + ")");
        }
        if (count > 1) {
            fail(where, "object path '" + cutText(path) +
                            "' is ambiguous: " + std::to_string(count) + " objects named '" +
                            cutText(name) + "' " + place);
        }
        return found;
    }

    // ---- finishing ----

    void convertPending() {
        // Runs once reading is over, so no vector of the plan grows while it works except the
        // dependency lists. Links need only names, prototypes and component types, all present by
        // now, so the order of conversion does not matter.
        for (const PendingAsset& pending : pendingAssets_) {
            AssetPlan& asset = plan_->assets[static_cast<size_t>(pending.asset)];
            const Where where{asset.file, "", "", "assets." + asset.name};
            // The scope allows no objects and names the asset itself as dependent, so assets
            // mentioned in its fields become its dependencies.
            asset.fields =
                record(*asset.type, pending.fields, where, Scope{-1, -1, pending.asset, false});
        }
        for (const PendingComponent& pending : pendingComponents_) {
            const NodePlan& node = unitPlan(pending.unit).nodes[static_cast<size_t>(pending.node)];
            const TypeInfo& type = *node.components[static_cast<size_t>(pending.slot)].type;
            // Assets used by a component inside a template count as dependencies of that template;
            // this is how a template that refers to itself is found.
            const int dependent =
                pending.unit < 0 ? -1 : templateAssets_[static_cast<size_t>(pending.unit)];
            RecordValue fields =
                record(type, pending.fields, Where{node.file, node.path, type.name, ""},
                       Scope{pending.unit, pending.node, dependent, true});
            unitPlan(pending.unit)
                .nodes[static_cast<size_t>(pending.node)]
                .components[static_cast<size_t>(pending.slot)]
                .fields = std::move(fields);
        }
    }

    // Walks up from the node to the root, whose parent -1 ends the loop. One inactive ancestor is
    // enough for false.
    static bool activeInHierarchy(const UnitPlan& unit, int node) {
        for (; node >= 0; node = unit.nodes[static_cast<size_t>(node)].parent) {
            if (!unit.nodes[static_cast<size_t>(node)].active) {
                return false;
            }
        }
        return true;
    }

    // A name with '/' is a path from the root and must lead to exactly one object. A plain name
    // matches objects at any depth of the scene, and of several matches one active one is enough.
    void checkRequirement(const std::string& name, const std::string& file) {
        const UnitPlan& scene = plan_->scene;
        const Where where{file, "", "", ""};
        std::vector<int> matches;
        if (name.find('/') != std::string::npos) {
            // An owner of -1 makes a path that starts with "." or ".." fail, as there is no
            // component to start from. A missing object throws inside this call.
            matches.push_back(
                resolvePath(Scope{-1, -1, -1, true}, name, Where{file, "", "", "requires"}));
        } else {
            for (size_t index = 0; index < scene.nodes.size(); ++index) {
                if (scene.nodes[index].name == name) {
                    matches.push_back(static_cast<int>(index));
                }
            }
        }
        if (matches.empty()) {
            fail(where, "required object '" + cutText(name) + "' is missing");
        }
        const bool active = std::any_of(matches.begin(), matches.end(),
                                        [&](int node) { return activeInHierarchy(scene, node); });
        if (!active) {
            fail(where, "required object '" + cutText(name) + "' is not active");
        }
    }

    void checkRequirements() {
        for (const Requirement& requirement : requirements_) {
            checkRequirement(requirement.name, requirement.file);
        }
        for (const std::string& name : options_.requiredObjects) {
            // Names from the options come from no scene file's "requires", so the plan's source is
            // blamed for them.
            checkRequirement(name, plan_->source);
        }
    }

    // Assets hold the assets they name; a cycle would keep them alive forever (and a template
    // that holds itself is never freed), so the files must not make one.
    void checkAssetCycles() {
        // 0 is not visited, 1 is on the current chain, 2 is finished. Each asset is tried as a
        // start, since some may not be reachable from others.
        std::vector<int> state(plan_->assets.size(), 0);
        std::vector<int> chain;
        for (size_t index = 0; index < plan_->assets.size(); ++index) {
            visit(static_cast<int>(index), state, chain);
        }
    }

    void visit(int asset, std::vector<int>& state, std::vector<int>& chain) {
        AssetPlan& plan = plan_->assets[static_cast<size_t>(asset)];
        // Leaves before anything is pushed, which keeps pushes and pops in balance. Finished
        // assets are not searched again, so shared dependencies cost nothing extra.
        if (state[static_cast<size_t>(asset)] == 2) {
            return;
        }
        // Pushed before the cycle test so that the repeated asset closes the message. For X, A, B
        // and back to A the chain is X, A, B, A, and the text starts at the first A: "A -> B ->
        // A".
        chain.push_back(asset);
        if (state[static_cast<size_t>(asset)] == 1) {
            std::string text;
            for (auto it = std::find(chain.begin(), chain.end(), asset); it != chain.end(); ++it) {
                text += (text.empty() ? "" : " -> ") + plan_->assets[static_cast<size_t>(*it)].name;
            }
            fail(Where{plan.file}, "asset '" + plan.name + "' refers back to itself: " + text);
        }
        state[static_cast<size_t>(asset)] = 1;
        // Repeats are removed, which needs sorted input: [4, 2, 4] becomes [2, 4]. The plan keeps
        // the list in this form.
        std::sort(plan.dependencies.begin(), plan.dependencies.end());
        plan.dependencies.erase(std::unique(plan.dependencies.begin(), plan.dependencies.end()),
                                plan.dependencies.end());
        const std::vector<int> dependencies = plan.dependencies;
        for (int dependency : dependencies) {
            visit(dependency, state, chain);
        }
        state[static_cast<size_t>(asset)] = 2;
        chain.pop_back();
    }

    // Conversion has to come before the cycle check, because it is what fills in the dependencies.
    std::shared_ptr<ScenePlan> finish() {
        convertPending();
        checkRequirements();
        checkAssetCycles();
        return plan_;
    }

    const TypeRegistry& types_;
    const LoadOptions& options_;
    std::shared_ptr<ScenePlan> plan_;
    // Has to live as long as the queued elements, which are views into what it parsed.
    SceneJsonReader reader_;
    std::map<std::string, Json> parsed_;
    std::map<std::string, std::string> canonical_;
    std::set<std::string> merged_;
    std::vector<std::string> includeStack_;
    // Maps a name to its index in plan_->assets and prototypes_.
    std::map<std::string, int, std::less<>> assetNames_;
    std::vector<std::shared_ptr<Asset>> prototypes_;
    // Maps a template's unit to its index among the assets.
    std::vector<int> templateAssets_;
    std::vector<PendingAsset> pendingAssets_;
    std::vector<PendingComponent> pendingComponents_;
    std::vector<Requirement> requirements_;
};

}  // namespace

// The planner and its parsed JSON are gone on return. The plan keeps plain pointers to the type
// descriptions found in `types`, so those must outlive it.
std::shared_ptr<ScenePlan> planSceneFile(const std::filesystem::path& path,
                                         const TypeRegistry& types, const LoadOptions& options) {
    return Planner(types, options).planFile(path);
}

std::shared_ptr<ScenePlan> planSceneText(std::string_view text, std::string_view source,
                                         const std::filesystem::path& folder,
                                         const TypeRegistry& types, const LoadOptions& options) {
    return Planner(types, options).planText(text, source, folder);
}

// `name` receives the name of the file's object, under which the template is found among the
// plan's assets.
std::shared_ptr<ScenePlan> planTemplateFile(const std::filesystem::path& path,
                                            const TypeRegistry& types, const LoadOptions& options,
                                            std::string& name) {
    return Planner(types, options).planTemplate(path, name);
}

// Converts the value only to see whether that works; the result is dropped and a bad value throws.
// `where` takes the place of the file name in messages.
void checkPlainValue(const ValueType& type, const nlohmann::json& value, const std::string& where) {
    const Where place{where};
    if (!plainValue(type, value, place)) {
        fail(place, "only plain values (numbers, flags, text, vectors, colours) can be set here");
    }
}

// `address` must point to a value of the given type. Conversion is complete before anything is
// written, so a value that fails it leaves the target as it was.
void assignPlainValue(const ValueType& type, void* address, const nlohmann::json& value,
                      const std::string& where) {
    const Where place{where};
    std::optional<PlanValue> plain = plainValue(type, value, place);
    if (!plain) {
        fail(place, "only plain values (numbers, flags, text, vectors, colours) can be set here");
    }
    // The links can be empty because plain kinds hold no references to objects or assets.
    writeValue(type, address, *plain, BuildLinks{});
}

}  // namespace engine::io
