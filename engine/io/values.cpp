/*
 * Turns live engine values into JSON by walking their type descriptions. valueToJson picks the
 * shape by kind; records go on through fieldsToJson and lists through listToJson, and both call
 * valueToJson again for what they hold, so nested data comes out nested. objectToJson builds on
 * them for a whole object with its components and children. References are written as paths
 * instead of being followed, so two objects that refer to each other do not recurse without end.
 */
#include "engine/io/values.h"

namespace engine::io {
namespace {

using Json = nlohmann::json;

// The cast is unchecked: V has to be the type really stored at the address, which the kind in
// ValueType vouches for.
template <class V>
const V& as(const void* address) {
    return *static_cast<const V*>(address);
}

Json numbers(std::initializer_list<float> values) {
    Json array = Json::array();
    for (float value : values) {
        array.push_back(value);
    }
    return array;
}

Json objectReference(const GameObject* object) {
    return object == nullptr ? Json(nullptr) : Json{{"object", object->path()}};
}

Json componentReference(const Component* component) {
    if (component == nullptr) {
        return nullptr;
    }
    return Json{{"object", component->gameObject().path()}, {"component", component->type().name}};
}

Json listToJson(const ValueType& type, const void* address) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json array = Json::array();
    // listAt takes a non-const address; the elements are only read here.
    void* list = const_cast<void*>(address);
    for (size_t index = 0; index < type.listSize(address); ++index) {
        array.push_back(valueToJson(*type.element, type.listAt(list, index)));
    }
    return array;
}

}  // namespace

// A kind added to the enum counts as plain unless it is listed here with those returning false.
bool isPlainKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Object:
        case ValueKind::Component:
        case ValueKind::Asset:
        case ValueKind::Record:
        case ValueKind::List:
            return false;
        default:
            return true;
    }
}

Json valueToJson(const ValueType& type, const void* address) {
    switch (type.kind) {
        case ValueKind::Bool:
            return as<bool>(address);
        case ValueKind::Int:
            return as<int>(address);
        case ValueKind::Float:
            return as<float>(address);
        case ValueKind::String:
            return as<std::string>(address);
        case ValueKind::Vec2: {
            const auto& v = as<glm::vec2>(address);
            return numbers({v.x, v.y});
        }
        case ValueKind::Vec3: {
            const auto& v = as<glm::vec3>(address);
            return numbers({v.x, v.y, v.z});
        }
        case ValueKind::Quat: {
            const auto& q = as<glm::quat>(address);
            // The real part goes last: no rotation is written as [0, 0, 0, 1].
            return numbers({q.x, q.y, q.z, q.w});
        }
        case ValueKind::Color: {
            const auto& c = as<Color>(address);
            return numbers({c.r, c.g, c.b, c.a});
        }
        case ValueKind::Enum:
            return type.enumGet(address);
        case ValueKind::Object:
            return objectReference(as<Ref<GameObject>>(address).get());
        case ValueKind::Component:
            return componentReference(type.componentGet(address));
        case ValueKind::Asset: {
            const Asset* asset = type.assetGet(address);
            return asset == nullptr ? Json(nullptr) : Json(asset->name());
        }
        case ValueKind::Record:
            return fieldsToJson(*type.target(), address);
        case ValueKind::List:
            return listToJson(type, address);
    }
    // Each case above returns, so only a kind without a case ends here, as null.
    return nullptr;
}

Json fieldsToJson(const TypeInfo& type, const void* owner) {
    Json fields = Json::object();
    for (const FieldInfo& field : type.fields) {
        fields[field.name] = valueToJson(*field.type, field.address(const_cast<void*>(owner)));
    }
    return fields;
}

Json objectToJson(const GameObject& object) {
    const Transform& transform = object.transform();
    const glm::vec3& position = transform.localPosition();
    const glm::quat& rotation = transform.localRotation();
    const glm::vec3& scale = transform.localScale();
    // A braced list of pairs that start with a string becomes a JSON object. The transform is
    // relative to the parent, so a child at [1, 0, 0] under a parent at [5, 0, 0] is written as
    // [1, 0, 0].
    Json result{{"name", object.name()},
                {"tag", object.tag()},
                {"active", object.activeSelf()},
                {"transform",
                 {{"position", numbers({position.x, position.y, position.z})},
                  {"rotation", numbers({rotation.x, rotation.y, rotation.z, rotation.w})},
                  {"scale", numbers({scale.x, scale.y, scale.z})}}}};
    Json components = Json::array();
    for (const auto& component : object.components()) {
        const Component* plain = component.get();
        components.push_back({{"type", component->type().name},
                              {"enabled", component->enabled()},
                              {"fields", fieldsToJson(component->type(), plain)}});
    }
    result["components"] = std::move(components);
    Json children = Json::array();
    for (const GameObject* child : object.children()) {
        children.push_back(objectToJson(*child));
    }
    result["children"] = std::move(children);
    return result;
}

}  // namespace engine::io
