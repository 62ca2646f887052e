#pragma once

// The checked form of a scene file, shared by the planner (which reads and checks the files)
// and the builder (which makes objects from it). Internal to engine/io.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace engine::io {

struct PlanValue;

struct FieldValue;
struct RecordValue {
    std::vector<FieldValue> fields;
};
struct ListValue {
    std::vector<PlanValue> items;
};
// A node of the unit being built; -1 is an empty reference.
struct ObjectLink {
    int node = -1;
};
// A component of a node, by its position in the node's component list.
struct ComponentLink {
    int node = -1;
    int component = -1;
};
// An asset of the plan, by index; -1 is an empty reference.
struct AssetLink {
    int asset = -1;
};

// A field value already checked against the field's kind. Enums hold their number as an int.
struct PlanValue {
    std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::quat, Color, ObjectLink,
                 ComponentLink, AssetLink, RecordValue, ListValue>
        value;
};

struct FieldValue {
    const FieldInfo* field;
    PlanValue value;
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    RecordValue fields;
};

struct NodePlan {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentPlan> components;
    std::string file;  // where it was declared, for messages
    std::string path;  // from its unit's root, for messages
};

// One object tree: the scene's objects, or a template's. Nodes are in creation order (a parent
// before its children); a template's root is node 0.
struct UnitPlan {
    std::vector<NodePlan> nodes;
    std::vector<int> roots;
};

struct AssetPlan {
    std::string name;
    std::string file;
    const TypeInfo* type = nullptr;  // null for a template
    int templateUnit = -1;           // index into ScenePlan::templates
    RecordValue fields;
    std::vector<int> dependencies;  // assets its fields (or template objects) refer to
};

struct ScenePlan {
    std::string source;
    UnitPlan scene;
    std::vector<UnitPlan> templates;
    std::vector<AssetPlan> assets;
};

// What the builder writes references with.
struct BuildLinks {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
    const std::vector<std::shared_ptr<Asset>>* assets = nullptr;
};

// Writes a checked value into a field of that kind.
void writeValue(const ValueType& type, void* address, const PlanValue& value,
                const BuildLinks& links);
void writeRecord(void* owner, const RecordValue& record, const BuildLinks& links);

// Makes every asset of the plan, fresh (templates included).
std::vector<std::shared_ptr<Asset>> makeAssets(const std::shared_ptr<const ScenePlan>& plan);
// Makes a unit's objects; for a template `root` is the object made for node 0.
void buildUnit(const UnitPlan& unit, Scene& scene, GameObject* root,
               const std::vector<std::shared_ptr<Asset>>& assets);

}  // namespace engine::io
