#include "engine/io/scene_planner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace engine::io {
namespace {

using Json = nlohmann::json;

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

    std::shared_ptr<const Place> place;
    std::string field;
};

[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw Error(where.prefix() + ": " + message);
}

[[noreturn]] void expected(const Where& where, const std::string& what, const Json& got) {
    fail(where, "expected " + what + ", got " + jsonSnippet(got));
}

void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const Where& where, std::string_view what) {
    for (const auto& [key, value] : object.items()) {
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

const Json& requireObject(const Json& value, const Where& where, const std::string& what) {
    if (!value.is_object()) {
        expected(where, what, value);
    }
    return value;
}

const Json* member(const Json& object, std::string_view key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

float readFloat(const Json& value, const Where& where) {
    if (!value.is_number()) {
        expected(where, "a number", value);
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        fail(where, "number " + jsonSnippet(value) + " is out of the float range");
    }
    return static_cast<float>(number);
}

int readInt(const Json& value, const Where& where, const std::string& what = "an integer") {
    if (!value.is_number_integer()) {
        expected(where, what, value);
    }
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            fail(where, "integer " + jsonSnippet(value) + " is out of the int range");
        }
        return static_cast<int>(value.get<uint64_t>());
    }
    const int64_t number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        fail(where, "integer " + jsonSnippet(value) + " is out of the int range");
    }
    return static_cast<int>(number);
}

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

    const std::string* text(std::string_view field) const override {
        return valueAt<std::string>(field);
    }
    const int* integer(std::string_view field) const override { return valueAt<int>(field); }
    std::optional<Object> object(std::string_view field) const override {
        const ObjectLink* link = valueAt<ObjectLink>(field);
        if (link == nullptr || link->node < 0 || unit_ == nullptr) {
            return std::nullopt;
        }
        const NodePlan& node = unit_->nodes[static_cast<size_t>(link->node)];
        Object object{node.path, {}};
        for (const ComponentPlan& component : node.components) {
            object.components.push_back(component.type);
        }
        return object;
    }

private:
    template <class V>
    const V* valueAt(std::string_view path) const {
        const RecordValue* record = &record_;
        for (;;) {
            const size_t dot = path.find('.');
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

    const RecordValue& record_;
    const UnitPlan* unit_;
};

bool readBool(const Json& value, const Where& where) {
    if (!value.is_boolean()) {
        expected(where, "true or false", value);
    }
    return value.get<bool>();
}

std::string readString(const Json& value, const Where& where) {
    if (!value.is_string()) {
        expected(where, "a string", value);
    }
    return value.get<std::string>();
}

template <size_t N>
std::array<float, N> readNumbers(const Json& value, const Where& where, const std::string& what) {
    if (!value.is_array() || value.size() != N) {
        expected(where, what, value);
    }
    std::array<float, N> numbers{};
    for (size_t index = 0; index < N; ++index) {
        numbers[index] = readFloat(value[index], where);
    }
    return numbers;
}

glm::vec3 readVec3(const Json& value, const Where& where) {
    const auto n = readNumbers<3>(value, where, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

const std::string quatShape = "[x, y, z] (Euler degrees) or [x, y, z, w]";

glm::quat readQuat(const Json& value, const Where& where) {
    if (value.is_array() && value.size() == 3) {
        return quatFromEuler(readVec3(value, where));
    }
    const auto n = readNumbers<4>(value, where, quatShape);
    const glm::quat rotation(n[3], n[0], n[1], n[2]);
    if (glm::length(rotation) < 1e-6f) {
        fail(where, "a rotation quaternion cannot be zero");
    }
    return rotation;
}

Color readColor(const Json& value, const Where& where) {
    if (value.is_array() && value.size() == 3) {
        const auto n = readNumbers<3>(value, where, "[r, g, b] or [r, g, b, a]");
        return {n[0], n[1], n[2], 1.0f};
    }
    const auto n = readNumbers<4>(value, where, "[r, g, b] or [r, g, b, a]");
    return {n[0], n[1], n[2], n[3]};
}

std::optional<PlanValue> plainValue(const ValueType& type, const Json& value, const Where& where) {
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
            return PlanValue{readInt(value, where, "an enum number")};
        default:
            return std::nullopt;
    }
}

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

struct PendingComponent {
    int unit;
    int node;
    int slot;
    const Json* fields;
};

struct PendingAsset {
    int asset;
    const Json* fields;
};

struct Requirement {
    std::string name;
    std::string file;
};

struct NodeOverrides {
    std::optional<std::string> name;
    const Json* entry = nullptr;  // an include entry whose name, tag, active and transform win
};

class Planner {
public:
    Planner(const TypeRegistry& types, const LoadOptions& options)
        : types_(types), options_(options), plan_(std::make_shared<ScenePlan>()) {}

    std::shared_ptr<ScenePlan> planFile(const std::filesystem::path& path) {
        const std::string file = path.string();
        plan_->source = file;
        const Json& document = load(path);
        readScene(document, file, path.parent_path(), canonical(path));
        return finish();
    }

    std::shared_ptr<ScenePlan> planText(std::string_view text, std::string_view source,
                                        const std::filesystem::path& folder) {
        plan_->source = std::string(source);
        documents_.push_back(std::make_unique<Json>(parseJson(text, source, options_.limits)));
        readScene(*documents_.back(), std::string(source), folder, std::string(source));
        return finish();
    }

    std::shared_ptr<ScenePlan> planTemplate(const std::filesystem::path& path, std::string& name) {
        plan_->source = path.string();
        const Json& document = load(path);
        const Json* objects = member(document, "objects");
        const Json* first = objects != nullptr && objects->is_array() && !objects->empty()
                                ? &(*objects)[0]
                                : nullptr;
        const Json* named =
            first != nullptr && first->is_object() ? member(*first, "name") : nullptr;
        if (named == nullptr || !named->is_string()) {
            fail(Where{path.string()}, "a template file holds one object with a name");
        }
        name = named->get<std::string>();
        declareTemplateFile(name, path, Where{path.string()});
        return finish();
    }

private:
    // ---- files ----

    static std::string canonical(const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(path, ignored).string();
    }

    const Json& load(const std::filesystem::path& path) {
        const std::string key = canonical(path);
        auto found = parsed_.find(key);
        if (found != parsed_.end()) {
            return *found->second;
        }
        documents_.push_back(std::make_unique<Json>(readJsonFile(path, options_.limits)));
        const Json& document = *documents_.back();
        requireObject(document, Where{path.string()}, "a JSON object at the top");
        parsed_[key] = &document;
        return document;
    }

    std::filesystem::path resolveFile(const Json& name, const std::filesystem::path& folder,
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
            stack.push_back(key);
        }
        ~Entering() { planner_.includeStack_.pop_back(); }

    private:
        Planner& planner_;
    };

    void readScene(const Json& document, const std::string& file,
                   const std::filesystem::path& folder, const std::string& key) {
        Entering entering(*this, key, Where{file});
        readDeclarations(document, file, folder, key);
        if (const Json* objects = member(document, "objects")) {
            readObjects(*objects, -1, -1, file, folder, Where{file, "", "", "objects"});
        }
    }

    // include, requires, assets and templates of a file, merged once per file.
    void readDeclarations(const Json& document, const std::string& file,
                          const std::filesystem::path& folder, const std::string& key) {
        const Where where{file};
        checkKeys(document, {"include", "requires", "assets", "templates", "objects"}, where,
                  "a scene file");
        if (!merged_.insert(key).second) {
            return;
        }
        if (const Json* includes = member(document, "include")) {
            readLibraries(*includes, folder, where);
        }
        if (const Json* required = member(document, "requires")) {
            readRequires(*required, file);
        }
        if (const Json* assets = member(document, "assets")) {
            for (const auto& [name, declared] :
                 requireObject(*assets, where, "an object of assets").items()) {
                declareAsset(name, declared, file);
            }
        }
        if (const Json* templates = member(document, "templates")) {
            for (const auto& [name, declared] :
                 requireObject(*templates, where, "an object of templates").items()) {
                declareTemplate(name, declared, file, folder);
            }
        }
    }

    void readLibraries(const Json& includes, const std::filesystem::path& folder,
                       const Where& where) {
        if (!includes.is_array()) {
            expected(where, "an array of file names for \"include\"", includes);
        }
        for (const Json& name : includes) {
            const std::filesystem::path path = resolveFile(name, folder, where);
            const std::string key = canonical(path);
            Entering entering(*this, key, where);
            const Json& library = load(path);
            const Json* objects = member(library, "objects");
            if (objects != nullptr && !objects->empty()) {
                fail(Where{path.string()},
                     "a file included for its assets and templates has objects; include it from "
                     "an object list to insert them");
            }
            readDeclarations(library, path.string(), path.parent_path(), key);
        }
    }

    void readRequires(const Json& required, const std::string& file) {
        if (!required.is_array()) {
            expected(Where{file}, "an array of object names for \"requires\"", required);
        }
        for (const Json& name : required) {
            requirements_.push_back({readString(name, Where{file, "", "", "requires"}), file});
        }
    }

    // ---- assets and templates ----

    int addAssetName(const std::string& name, const std::string& file, const Where& where) {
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

    void declareAsset(const std::string& name, const Json& declared, const std::string& file) {
        const Where where{file, "", "", "assets." + name};
        requireObject(declared, where, "{\"type\": TYPE, \"fields\": {...}}");
        checkKeys(declared, {"type", "fields"}, where, "an asset");
        const Json* typeName = member(declared, "type");
        if (typeName == nullptr) {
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
        prototypes_[static_cast<size_t>(index)] = info->createAsset();
        if (const Json* fields = member(declared, "fields")) {
            pendingAssets_.push_back({index, fields});
        }
    }

    int addTemplateUnit(const std::string& name, const std::string& file, const Where& where) {
        const int asset = addAssetName(name, file, where);
        const int unit = static_cast<int>(plan_->templates.size());
        plan_->templates.emplace_back();
        templateAssets_.push_back(asset);
        plan_->assets[static_cast<size_t>(asset)].templateUnit = unit;
        prototypes_[static_cast<size_t>(asset)] =
            std::make_shared<ObjectTemplate>(name, [](GameObject&) {});
        return unit;
    }

    void declareTemplate(const std::string& name, const Json& declared, const std::string& file,
                         const std::filesystem::path& folder) {
        const Where where{file, "", "", "templates." + name};
        requireObject(declared, where, "an object, or {\"file\": NAME}");
        if (const Json* fileName = member(declared, "file")) {
            checkKeys(declared, {"file"}, where, "a template file reference");
            declareTemplateFile(name, resolveFile(*fileName, folder, where), where);
            return;
        }
        if (member(declared, "name") != nullptr) {
            fail(where, "a template is named by its key; remove \"name\"");
        }
        const int unit = addTemplateUnit(name, file, where);
        readObject(declared, unit, -1, file, folder, NodeOverrides{name, nullptr});
    }

    void declareTemplateFile(const std::string& name, const std::filesystem::path& path,
                             const Where& where) {
        const std::string key = canonical(path);
        Entering entering(*this, key, where);
        const Json& document = load(path);
        const std::string file = path.string();
        readDeclarations(document, file, path.parent_path(), key);
        const Json* objects = member(document, "objects");
        if (objects == nullptr || !objects->is_array() || objects->size() != 1 ||
            member((*objects)[0], "include") != nullptr) {
            fail(Where{file}, "a template file holds exactly one object in \"objects\"");
        }
        const int unit = addTemplateUnit(name, file, where);
        readObject((*objects)[0], unit, -1, file, path.parent_path(), NodeOverrides{name, nullptr});
    }

    // ---- objects ----

    UnitPlan& unitPlan(int unit) {
        return unit < 0 ? plan_->scene : plan_->templates[static_cast<size_t>(unit)];
    }

    void readObjects(const Json& list, int unit, int parent, const std::string& file,
                     const std::filesystem::path& folder, const Where& where) {
        if (!list.is_array()) {
            expected(where, "an array of objects", list);
        }
        for (const Json& entry : list) {
            requireObject(entry, where, "an object");
            if (member(entry, "include") != nullptr) {
                readInclude(entry, unit, parent, folder, where);
            } else {
                readObject(entry, unit, parent, file, folder, {});
            }
        }
    }

    void readInclude(const Json& entry, int unit, int parent, const std::filesystem::path& folder,
                     const Where& where) {
        checkKeys(entry, {"include", "name", "tag", "active", "transform"}, where, "an include");
        const std::filesystem::path path = resolveFile(entry["include"], folder, where);
        const std::string key = canonical(path);
        Entering entering(*this, key, where);
        const Json& prefab = load(path);
        const std::string file = path.string();
        readDeclarations(prefab, file, path.parent_path(), key);
        const Json* objects = member(prefab, "objects");
        if (objects == nullptr || !objects->is_array() || objects->empty()) {
            fail(Where{file}, "a prefab holds its objects in \"objects\"");
        }
        if (entry.size() == 1) {
            readObjects(*objects, unit, parent, file, path.parent_path(), Where{file});
            return;
        }
        if (objects->size() != 1 || member((*objects)[0], "include") != nullptr) {
            fail(where, "overrides on an include need a prefab of one plain object");
        }
        readObject((*objects)[0], unit, parent, file, path.parent_path(),
                   NodeOverrides{std::nullopt, &entry});
    }

    void applyTransform(const Json& transform, NodePlan& node, const Where& where) {
        requireObject(transform, where, "{\"position\", \"rotation\", \"scale\"}");
        checkKeys(transform, {"position", "rotation", "scale"}, where, "a transform");
        if (const Json* position = member(transform, "position")) {
            node.position =
                readVec3(*position, Where{where.file(), where.object(), "", "position"});
        }
        if (const Json* rotation = member(transform, "rotation")) {
            node.rotation =
                readQuat(*rotation, Where{where.file(), where.object(), "", "rotation"});
        }
        if (const Json* scale = member(transform, "scale")) {
            node.scale = readVec3(*scale, Where{where.file(), where.object(), "", "scale"});
        }
    }

    void applyLooks(const Json& declared, NodePlan& node, const Where& where) {
        if (const Json* tag = member(declared, "tag")) {
            node.tag = readString(*tag, Where{where.file(), where.object(), "", "tag"});
        }
        if (const Json* active = member(declared, "active")) {
            node.active = readBool(*active, Where{where.file(), where.object(), "", "active"});
        }
        if (const Json* transform = member(declared, "transform")) {
            applyTransform(*transform, node, where);
        }
    }

    std::string readName(const Json& declared, const NodeOverrides& overrides, const Where& where) {
        std::string name = "GameObject";
        if (const Json* given = member(declared, "name")) {
            name = readString(*given, Where{where.file(), where.object(), "", "name"});
        }
        if (overrides.entry != nullptr && member(*overrides.entry, "name") != nullptr) {
            name = readString((*overrides.entry)["name"],
                              Where{where.file(), where.object(), "", "name"});
        }
        if (overrides.name) {
            name = *overrides.name;
        }
        if (name.empty() || name.find('/') != std::string::npos) {
            fail(where, "object name '" + cutText(name) + "' must be non-empty and without '/'");
        }
        return name;
    }

    void readObject(const Json& declared, int unit, int parent, const std::string& file,
                    const std::filesystem::path& folder, const NodeOverrides& overrides) {
        UnitPlan* plan = &unitPlan(unit);
        const std::string parentPath =
            parent < 0 ? "" : plan->nodes[static_cast<size_t>(parent)].path + "/";
        Where where{file, parentPath + "?"};
        requireObject(declared, where, "an object");
        const std::string name = readName(declared, overrides, where);
        where = Where(file, parentPath + name);
        checkKeys(declared, {"name", "tag", "active", "transform", "components", "children"}, where,
                  "an object");
        const int index = static_cast<int>(plan->nodes.size());
        plan->nodes.push_back(NodePlan{});
        NodePlan& node = plan->nodes.back();
        node.name = name;
        node.parent = parent;
        node.file = file;
        node.path = where.object();
        applyLooks(declared, node, where);
        if (overrides.entry != nullptr) {
            applyLooks(*overrides.entry, node, where);
        }
        if (parent < 0) {
            plan->roots.push_back(index);
        } else {
            plan->nodes[static_cast<size_t>(parent)].children.push_back(index);
        }
        if (const Json* components = member(declared, "components")) {
            readComponents(*components, unit, index, where);
        }
        if (const Json* children = member(declared, "children")) {
            readObjects(*children, unit, index, file, folder, where);
        }
    }

    void readComponents(const Json& list, int unit, int node, const Where& where) {
        if (!list.is_array()) {
            expected(where, "an array of components", list);
        }
        for (const Json& declared : list) {
            requireObject(declared, where, "{\"type\": TYPE, \"fields\": {...}}");
            checkKeys(declared, {"type", "enabled", "fields"}, where, "a component");
            const Json* typeName = member(declared, "type");
            if (typeName == nullptr) {
                fail(where, "a component needs a \"type\"");
            }
            const std::string type = readString(*typeName, where);
            const TypeInfo* info = types_.find(type);
            if (info == nullptr) {
                fail(where, "unknown component type '" + cutText(type) + "'");
            }
            if (!info->isComponent() || !info->create) {
                fail(where, "'" + cutText(type) + "' is not a component type that files can add");
            }
            ComponentPlan component;
            component.type = info;
            if (const Json* enabled = member(declared, "enabled")) {
                component.enabled =
                    readBool(*enabled, Where{where.file(), where.object(), type, "enabled"});
            }
            std::vector<ComponentPlan>& components =
                unitPlan(unit).nodes[static_cast<size_t>(node)].components;
            components.push_back(std::move(component));
            if (const Json* fields = member(declared, "fields")) {
                pendingComponents_.push_back(
                    {unit, node, static_cast<int>(components.size()) - 1, fields});
            }
        }
    }

    // ---- values ----

    PlanValue convert(const ValueType& type, const Json& value, const Where& where,
                      const Scope& scope) {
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

    RecordValue record(const TypeInfo& info, const Json& value, const Where& where,
                       const Scope& scope) {
        if (!value.is_object()) {
            expected(where, "an object with fields of '" + info.name + "'", value);
        }
        RecordValue result;
        for (const auto& [name, fieldValue] : value.items()) {
            const FieldInfo* field = info.field(name);
            Where inner = where;
            inner.field = joinField(where.field, name);
            if (field == nullptr) {
                fail(inner, "unknown field of '" + info.name + "'");
            }
            result.fields.push_back({field, convert(*field->type, fieldValue, inner, scope)});
        }
        if (const LoadCheck* check = types_.loadCheck(info)) {
            const PlannedRecord view(result, scope.objects ? &unitPlan(scope.unit) : nullptr);
            if (std::optional<std::string> fault = (*check)(view, types_)) {
                fail(where, *fault);
            }
        }
        return result;
    }

    ListValue list(const ValueType& type, const Json& value, const Where& where,
                   const Scope& scope) {
        if (!value.is_array()) {
            expected(where, "an array", value);
        }
        ListValue result;
        result.items.reserve(value.size());
        for (size_t index = 0; index < value.size(); ++index) {
            Where inner = where;
            // Appended piece by piece: GCC 12 warns falsely on "[" + std::to_string(i).
            inner.field += '[';
            inner.field += std::to_string(index);
            inner.field += ']';
            result.items.push_back(convert(*type.element, value[index], inner, scope));
        }
        return result;
    }

    void requireObjects(const Scope& scope, const Where& where) {
        if (!scope.objects) {
            fail(where, "assets cannot refer to scene objects");
        }
    }

    const Json& referenceSpec(const Json& value, const Where& where, const std::string& shape,
                              std::initializer_list<std::string_view> keys) {
        if (!value.is_object() || member(value, "object") == nullptr) {
            expected(where, shape, value);
        }
        checkKeys(value, keys, where, "a reference");
        return value["object"];
    }

    ObjectLink objectLink(const Json& value, const Where& where, const Scope& scope) {
        if (value.is_null()) {
            return {};
        }
        requireObjects(scope, where);
        const Json& path = referenceSpec(value, where, "{\"object\": PATH} or null", {"object"});
        return {resolvePath(scope, readString(path, where), where)};
    }

    ComponentLink componentLink(const ValueType& type, const Json& value, const Where& where,
                                const Scope& scope) {
        if (value.is_null()) {
            return {};
        }
        requireObjects(scope, where);
        const Json& path =
            referenceSpec(value, where, "{\"object\": PATH, \"component\": TYPE} or null",
                          {"object", "component"});
        const int node = resolvePath(scope, readString(path, where), where);
        const TypeInfo* wanted = type.target();
        if (const Json* named = member(value, "component")) {
            const std::string typeName = readString(*named, where);
            const TypeInfo* info = types_.find(typeName);
            if (info == nullptr || !info->isComponent()) {
                fail(where, "unknown component type '" + cutText(typeName) + "'");
            }
            if (!info->isKindOf(*wanted)) {
                fail(where, "'" + cutText(typeName) + "' is not a '" + wanted->name + "'");
            }
            wanted = info;
        }
        const NodePlan& target = unitPlan(scope.unit).nodes[static_cast<size_t>(node)];
        for (size_t slot = 0; slot < target.components.size(); ++slot) {
            if (target.components[slot].type->isKindOf(*wanted)) {
                return {node, static_cast<int>(slot)};
            }
        }
        fail(where, "object '" + target.path + "' has no component '" + wanted->name + "'");
    }

    AssetLink assetLink(const ValueType& type, const Json& value, const Where& where,
                        const Scope& scope) {
        if (value.is_null()) {
            return {};
        }
        if (!value.is_string()) {
            expected(where, "the name of a '" + type.target()->name + "' asset or null", value);
        }
        const std::string name = value.get<std::string>();
        auto found = assetNames_.find(name);
        if (found == assetNames_.end()) {
            fail(where, "no asset or template named '" + cutText(name) + "'");
        }
        const size_t index = static_cast<size_t>(found->second);
        if (!type.assetAccepts(*prototypes_[index])) {
            const AssetPlan& asset = plan_->assets[index];
            fail(where, "'" + cutText(name) + "' is a '" +
                            (asset.type != nullptr ? asset.type->name : std::string("template")) +
                            "', not a '" + type.target()->name + "'");
        }
        if (scope.dependent >= 0) {
            plan_->assets[static_cast<size_t>(scope.dependent)].dependencies.push_back(
                found->second);
        }
        return {found->second};
    }

    // ---- paths ----

    int resolvePath(const Scope& scope, const std::string& path, const Where& where) {
        const UnitPlan& unit = unitPlan(scope.unit);
        if (path.empty()) {
            fail(where, "an empty object path");
        }
        std::vector<std::string> steps;
        size_t start = 0;
        while (true) {
            const size_t slash = path.find('/', start);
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
            first = 1;
        }
        for (size_t index = first; index < steps.size(); ++index) {
            node = step(unit, node, steps[index], path, where);
        }
        return node;
    }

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
        for (const PendingAsset& pending : pendingAssets_) {
            AssetPlan& asset = plan_->assets[static_cast<size_t>(pending.asset)];
            const Where where{asset.file, "", "", "assets." + asset.name};
            asset.fields =
                record(*asset.type, *pending.fields, where, Scope{-1, -1, pending.asset, false});
        }
        for (const PendingComponent& pending : pendingComponents_) {
            const NodePlan& node = unitPlan(pending.unit).nodes[static_cast<size_t>(pending.node)];
            const TypeInfo& type = *node.components[static_cast<size_t>(pending.slot)].type;
            const int dependent =
                pending.unit < 0 ? -1 : templateAssets_[static_cast<size_t>(pending.unit)];
            RecordValue fields =
                record(type, *pending.fields, Where{node.file, node.path, type.name, ""},
                       Scope{pending.unit, pending.node, dependent, true});
            unitPlan(pending.unit)
                .nodes[static_cast<size_t>(pending.node)]
                .components[static_cast<size_t>(pending.slot)]
                .fields = std::move(fields);
        }
    }

    static bool activeInHierarchy(const UnitPlan& unit, int node) {
        for (; node >= 0; node = unit.nodes[static_cast<size_t>(node)].parent) {
            if (!unit.nodes[static_cast<size_t>(node)].active) {
                return false;
            }
        }
        return true;
    }

    void checkRequirement(const std::string& name, const std::string& file) {
        const UnitPlan& scene = plan_->scene;
        const Where where{file, "", "", ""};
        std::vector<int> matches;
        if (name.find('/') != std::string::npos) {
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
            checkRequirement(name, plan_->source);
        }
    }

    // Assets hold the assets they name; a cycle would keep them alive forever (and a template
    // that holds itself is never freed), so the files must not make one.
    void checkAssetCycles() {
        std::vector<int> state(plan_->assets.size(), 0);
        std::vector<int> chain;
        for (size_t index = 0; index < plan_->assets.size(); ++index) {
            visit(static_cast<int>(index), state, chain);
        }
    }

    void visit(int asset, std::vector<int>& state, std::vector<int>& chain) {
        AssetPlan& plan = plan_->assets[static_cast<size_t>(asset)];
        if (state[static_cast<size_t>(asset)] == 2) {
            return;
        }
        chain.push_back(asset);
        if (state[static_cast<size_t>(asset)] == 1) {
            std::string text;
            for (auto it = std::find(chain.begin(), chain.end(), asset); it != chain.end(); ++it) {
                text += (text.empty() ? "" : " -> ") + plan_->assets[static_cast<size_t>(*it)].name;
            }
            fail(Where{plan.file}, "asset '" + plan.name + "' refers back to itself: " + text);
        }
        state[static_cast<size_t>(asset)] = 1;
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

    std::shared_ptr<ScenePlan> finish() {
        convertPending();
        checkRequirements();
        checkAssetCycles();
        return plan_;
    }

    const TypeRegistry& types_;
    const LoadOptions& options_;
    std::shared_ptr<ScenePlan> plan_;
    std::vector<std::unique_ptr<Json>> documents_;
    std::map<std::string, const Json*> parsed_;
    std::set<std::string> merged_;
    std::vector<std::string> includeStack_;
    std::map<std::string, int, std::less<>> assetNames_;
    std::vector<std::shared_ptr<Asset>> prototypes_;
    std::vector<int> templateAssets_;
    std::vector<PendingAsset> pendingAssets_;
    std::vector<PendingComponent> pendingComponents_;
    std::vector<Requirement> requirements_;
};

}  // namespace

std::shared_ptr<ScenePlan> planSceneFile(const std::filesystem::path& path,
                                         const TypeRegistry& types, const LoadOptions& options) {
    return Planner(types, options).planFile(path);
}

std::shared_ptr<ScenePlan> planSceneText(std::string_view text, std::string_view source,
                                         const std::filesystem::path& folder,
                                         const TypeRegistry& types, const LoadOptions& options) {
    return Planner(types, options).planText(text, source, folder);
}

std::shared_ptr<ScenePlan> planTemplateFile(const std::filesystem::path& path,
                                            const TypeRegistry& types, const LoadOptions& options,
                                            std::string& name) {
    return Planner(types, options).planTemplate(path, name);
}

void checkPlainValue(const ValueType& type, const nlohmann::json& value, const std::string& where) {
    const Where place{where};
    if (!plainValue(type, value, place)) {
        fail(place, "only plain values (numbers, flags, text, vectors, colours) can be set here");
    }
}

void assignPlainValue(const ValueType& type, void* address, const nlohmann::json& value,
                      const std::string& where) {
    const Where place{where};
    std::optional<PlanValue> plain = plainValue(type, value, place);
    if (!plain) {
        fail(place, "only plain values (numbers, flags, text, vectors, colours) can be set here");
    }
    writeValue(type, address, *plain, BuildLinks{});
}

}  // namespace engine::io
