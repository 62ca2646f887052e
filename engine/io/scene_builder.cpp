/*
 * Turns a checked plan into live assets and objects. makeAssets creates the asset table, and
 * buildUnit then makes one object tree and fills its references from that table. Both create
 * everything before writing any field, so a field can point at something that comes later in the
 * plan. Field writing is recursive: writeRecord walks the fields, writeValue picks the C++ type by
 * kind, and nested records and lists lead back into these two. Links in the plan are plain
 * indices, which BuildLinks turns into pointers.
 */
#include <memory>

#include "engine/io/scene_plan.h"

namespace engine::io {
namespace {

// Assigns to an existing V, so `address` must point at a constructed object of exactly that type.
// std::get throws std::bad_variant_access if the plan value holds another alternative.
template <class V>
void store(void* address, const PlanValue& value) {
    *static_cast<V*>(address) = std::get<V>(value.value);
}

// The asset table is touched only for an index of 0 or more, so an empty reference needs no table.
std::shared_ptr<Asset> assetOf(const PlanValue& value, const BuildLinks& links) {
    const int index = std::get<AssetLink>(value.value).asset;
    return index < 0 ? nullptr : (*links.assets)[static_cast<size_t>(index)];
}

void writeList(const ValueType& type, void* address, const ListValue& list,
               const BuildLinks& links) {
    // The resize comes before any listAt, so element addresses are taken from the list at its
    // final length.
    type.listResize(address, list.items.size());
    for (size_t index = 0; index < list.items.size(); ++index) {
        writeValue(*type.element, type.listAt(address, index), list.items[index], links);
    }
}

// A template's own state: the plan it comes from and the assets its objects refer to. It holds
// only those assets (never the whole table), so templates that use each other do not keep
// themselves alive; the planner refuses cycles.
struct TemplateState {
    std::shared_ptr<const ScenePlan> plan;
    int unit = -1;
    // Indexed like the plan's assets, so AssetLink indices work unchanged; slots the template does
    // not depend on stay null. With 5 assets and dependencies {3}, there are 5 slots and only slot
    // 3 is filled.
    std::vector<std::shared_ptr<Asset>> assets;
};

}  // namespace

void writeValue(const ValueType& type, void* address, const PlanValue& value,
                const BuildLinks& links) {
    switch (type.kind) {
        case ValueKind::Bool:
            return store<bool>(address, value);
        case ValueKind::Int:
            return store<int>(address, value);
        case ValueKind::Float:
            return store<float>(address, value);
        case ValueKind::String:
            return store<std::string>(address, value);
        case ValueKind::Vec2:
            return store<glm::vec2>(address, value);
        case ValueKind::Vec3:
            return store<glm::vec3>(address, value);
        case ValueKind::Quat:
            return store<glm::quat>(address, value);
        case ValueKind::Color:
            return store<Color>(address, value);
        case ValueKind::Enum:
            return type.enumSet(address, std::get<int>(value.value));
        case ValueKind::Object: {
            // The index is not range-checked: links.objects must already hold that node, which is
            // why buildUnit writes fields only after its creation pass.
            const int node = std::get<ObjectLink>(value.value).node;
            *static_cast<Ref<GameObject>*>(address) =
                node < 0 ? nullptr : links.objects[static_cast<size_t>(node)];
            return;
        }
        case ValueKind::Component: {
            const ComponentLink link = std::get<ComponentLink>(value.value);
            type.componentSet(address, link.node < 0
                                           ? nullptr
                                           : links.components[static_cast<size_t>(link.node)]
                                                             [static_cast<size_t>(link.component)]);
            return;
        }
        case ValueKind::Asset:
            return type.assetSet(address, assetOf(value, links));
        case ValueKind::Record:
            return writeRecord(address, std::get<RecordValue>(value.value), links);
        case ValueKind::List:
            return writeList(type, address, std::get<ListValue>(value.value), links);
    }
}

// Only fields present in the record are written; the owner's other fields keep the values they
// already have.
void writeRecord(void* owner, const RecordValue& record, const BuildLinks& links) {
    for (const FieldValue& field : record.fields) {
        writeValue(*field.field->type, field.field->address(owner), field.value, links);
    }
}

std::vector<std::shared_ptr<Asset>> makeAssets(const std::shared_ptr<const ScenePlan>& plan) {
    std::vector<std::shared_ptr<Asset>> assets;
    // Runs parallel to plan->assets. An entry stays null for a typed asset, which is how the
    // second pass tells the two sorts apart.
    std::vector<std::shared_ptr<TemplateState>> states(plan->assets.size());
    for (size_t index = 0; index < plan->assets.size(); ++index) {
        const AssetPlan& asset = plan->assets[index];
        if (asset.type != nullptr) {
            assets.push_back(asset.type->createAsset());
            assets.back()->setName(asset.name);
            continue;
        }
        auto state = std::make_shared<TemplateState>();
        state->plan = plan;
        state->unit = asset.templateUnit;
        states[index] = state;
        // The lambda shares `state` instead of copying its contents, so it sees the dependencies
        // that the second pass fills in later. It also keeps the plan alive for as long as the
        // template can be used.
        assets.push_back(std::make_shared<ObjectTemplate>(asset.name, [state](GameObject& root) {
            buildUnit(state->plan->templates[static_cast<size_t>(state->unit)], root.scene(), &root,
                      state->assets);
        }));
    }
    // There are no objects or components at this point, so an asset's own fields can hold only
    // empty links to them.
    const BuildLinks links{{}, {}, &assets};
    for (size_t index = 0; index < plan->assets.size(); ++index) {
        const AssetPlan& asset = plan->assets[index];
        if (states[index]) {
            states[index]->assets.resize(assets.size());
            for (int dependency : asset.dependencies) {
                states[index]->assets[static_cast<size_t>(dependency)] =
                    assets[static_cast<size_t>(dependency)];
            }
        } else {
            writeRecord(assets[index].get(), asset.fields, links);
        }
    }
    return assets;
}

void buildUnit(const UnitPlan& unit, Scene& scene, GameObject* root,
               const std::vector<std::shared_ptr<Asset>>& assets) {
    BuildLinks links;
    links.assets = &assets;
    links.objects.reserve(unit.nodes.size());
    links.components.resize(unit.nodes.size());
    for (size_t index = 0; index < unit.nodes.size(); ++index) {
        const NodePlan& node = unit.nodes[index];
        // The parent's entry exists because nodes are stored parent first: node 2 with parent 0
        // finds objects[0], pushed two rounds earlier.
        GameObject* parent =
            node.parent < 0 ? nullptr : links.objects[static_cast<size_t>(node.parent)];
        // A given root stands in for node 0: that node's name and parent go unused, but its tag,
        // transform and components are still applied.
        GameObject& object =
            (index == 0 && root != nullptr) ? *root : scene.createObject(node.name, parent);
        object.setTag(node.tag);
        object.transform().setLocalPosition(node.position);
        object.transform().setLocalRotation(node.rotation);
        object.transform().setLocalScale(node.scale);
        for (const ComponentPlan& component : node.components) {
            Component& made = object.addComponent(*component.type);
            made.setEnabled(component.enabled);
            // Kept in plan order, so ComponentLink{2, 1} finds the second component of node 2.
            links.components[index].push_back(&made);
        }
        links.objects.push_back(&object);
    }
    for (size_t index = 0; index < unit.nodes.size(); ++index) {
        const NodePlan& node = unit.nodes[index];
        for (size_t slot = 0; slot < node.components.size(); ++slot) {
            writeRecord(links.components[index][slot], node.components[slot].fields, links);
        }
    }
    // Active flags come last, when the fields of the whole unit have been written.
    for (size_t index = 0; index < unit.nodes.size(); ++index) {
        links.objects[index]->setActive(unit.nodes[index].active);
    }
}

}  // namespace engine::io
