#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/check.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;
class Task;
struct TypeInfo;

// The single argument a method called by name may take.
using Argument = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgumentKind { None, Int, Float, Bool, String };

// Per-frame hooks that have dispatch lists; a type is put on a list only if it implements it.
enum class Hook : unsigned { Update = 1u << 0, LateUpdate = 1u << 1, FixedUpdate = 1u << 2 };

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    Object,     // Ref<GameObject>
    Component,  // Ref<SomeComponent>
    Asset,      // std::shared_ptr<SomeAsset>
    Record,     // a plain struct that describes itself
    List,       // std::vector of any of these
};

// How a value of one C++ type is read and written generically (scene loader, inspector, state
// dumps). `target` is the component, asset or record type; `element` the list's element type.
struct ValueType {
    ValueKind kind;
    const TypeInfo* (*target)() = nullptr;
    const ValueType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void* (*listAt)(void* list, size_t index) = nullptr;
    int (*enumGet)(const void* value) = nullptr;
    void (*enumSet)(void* value, int number) = nullptr;
    // For Component refs: stores a component (already checked to be of the target type).
    void (*componentSet)(void* ref, engine::Component* component) = nullptr;
    engine::Component* (*componentGet)(const void* ref) = nullptr;
    // For Asset pointers: stores an asset (already checked to be of the target type).
    void (*assetSet)(void* pointer, const std::shared_ptr<engine::Asset>& asset) = nullptr;
    const engine::Asset* (*assetGet)(const void* pointer) = nullptr;
    bool (*assetAccepts)(const engine::Asset& asset) = nullptr;
};

struct FieldInfo {
    std::string name;
    const ValueType* type;
    std::function<void*(void* owner)> address;

    template <class V>
    V& as(void* owner) const {
        return *static_cast<V*>(address(owner));
    }
};

struct MethodInfo {
    std::string name;
    ArgumentKind argument;
    // Calls the method on `self`; a method returning a Task is started as a timed sequence of
    // the component.
    std::function<void(void* self, const Argument& argument)> call;
};

// One static description per type: name, fields, methods and, for components, how to make one
// and which per-frame hooks it implements.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    // For asset types that can be made by default (scene files declare them by type name).
    std::function<std::shared_ptr<Asset>()> createAsset;
    // The described type it derives from (TypeBuilder::base), for "is a kind of" without an
    // instance at hand.
    const TypeInfo* (*base)() = nullptr;
    unsigned hooks = 0;
    bool hearsContacts = false;  // declares a trigger or collision hook

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    bool implements(Hook hook) const { return (hooks & static_cast<unsigned>(hook)) != 0; }
    bool isComponent() const { return static_cast<bool>(isInstance); }
    // This type or one of its declared bases is `wanted`.
    bool isKindOf(const TypeInfo& wanted) const;
};

class TypeRegistry;

// A record as the scene loader has read and checked it, shown to its type's load-time check.
class LoadedRecord {
public:
    struct Object {
        std::string path;
        std::vector<const TypeInfo*> components;
    };

    virtual ~LoadedRecord() = default;
    // The value of a field the file sets, or null when it leaves it out; `field` may go into
    // nested records ("argument.kind"). Enums read as their number.
    virtual const std::string* text(std::string_view field) const = 0;
    virtual const int* integer(std::string_view field) const = 0;
    // The object a reference field names; nothing when the field is left out or null.
    virtual std::optional<Object> object(std::string_view field) const = 0;
};

// A module's own check of a record type at load time: the fault found, or nothing. The loader
// names the file, object and field before it.
using LoadCheck = std::function<std::optional<std::string>(const LoadedRecord& record,
                                                           const TypeRegistry& types)>;

template <class T>
class TypeBuilder;

template <class T>
concept Describable = requires(TypeBuilder<T>& builder) {
    T::describe(builder);
};

std::string_view argumentKindName(ArgumentKind kind);
// Whether an argument of kind `given` can be passed to a method taking `wanted`: numbers convert
// between int and float, a method without argument ignores one, anything else must match.
bool argumentFits(ArgumentKind wanted, ArgumentKind given);
// The argument a method taking `wanted` receives for `given`, by the rule above: an int or a float
// converts to the other (a float must lie within the int range; a fraction is cut off), a method
// without argument gets none. An Error naming `method` when the argument does not fit.
Argument convertArgument(ArgumentKind wanted, const Argument& given, std::string_view method);

namespace detail {

template <class T>
const TypeInfo* typeInfoThunk();

template <class A>
ArgumentKind argumentKindOf() {
    if constexpr (std::is_same_v<A, int>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_same_v<A, float>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<A, bool>) {
        return ArgumentKind::Bool;
    } else {
        static_assert(std::is_same_v<A, std::string>,
                      "methods called by name take one int, float, bool or string");
        return ArgumentKind::String;
    }
}

// Converts a by-name argument to the method's parameter type: numbers convert between int and
// float; anything else must match, or the call fails with an Error naming the method.
int argumentAsInt(const Argument& argument, std::string_view method);
float argumentAsFloat(const Argument& argument, std::string_view method);
bool argumentAsBool(const Argument& argument, std::string_view method);
std::string argumentAsString(const Argument& argument, std::string_view method);

template <class A>
A argumentAs(const Argument& argument, std::string_view method) {
    if constexpr (std::is_same_v<A, int>) {
        return argumentAsInt(argument, method);
    } else if constexpr (std::is_same_v<A, float>) {
        return argumentAsFloat(argument, method);
    } else if constexpr (std::is_same_v<A, bool>) {
        return argumentAsBool(argument, method);
    } else {
        return argumentAsString(argument, method);
    }
}

}  // namespace detail

template <class T>
const TypeInfo& typeOf();
template <class T>
const ValueType& valueTypeOf();

// Collects a type's description inside its static `describe` function.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    TypeBuilder& name(std::string typeName) {
        info_->name = std::move(typeName);
        return *this;
    }

    // Declares the described type T derives from, so references typed by B accept a T.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
        info_->base = &detail::typeInfoThunk<B>;
        return *this;
    }

    template <class M>
    TypeBuilder& field(std::string fieldName, M T::*member) {
        info_->fields.push_back(FieldInfo{
            std::move(fieldName), &valueTypeOf<M>(),
            [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

    template <class R>
    TypeBuilder& method(std::string methodName, R (T::*member)()) {
        info_->methods.push_back({std::move(methodName), ArgumentKind::None,
                                  [member](void* self, const Argument&) { call(self, member); }});
        return *this;
    }

    template <class R, class A>
    TypeBuilder& method(std::string methodName, R (T::*member)(A)) {
        using Plain = std::remove_cvref_t<A>;
        std::string label = methodName;
        info_->methods.push_back({std::move(methodName), detail::argumentKindOf<Plain>(),
                                  [member, label](void* self, const Argument& argument) {
                                      call(self, member,
                                           detail::argumentAs<Plain>(argument, label));
                                  }});
        return *this;
    }

private:
    template <class Member, class... A>
    static void call(void* self, Member member, A&&... arguments) {
        T& object = *static_cast<T*>(self);
        using R = decltype((object.*member)(std::forward<A>(arguments)...));
        if constexpr (std::is_same_v<R, Task>) {
            object.startCoroutine((object.*member)(std::forward<A>(arguments)...));
        } else {
            (object.*member)(std::forward<A>(arguments)...);
        }
    }

    TypeInfo* info_;
};

// Names every registered type for look-up by name (scene files, the runner, the inspector).
class TypeRegistry {
public:
    template <class T>
    void add() {
        add(typeOf<T>());
    }
    void add(const TypeInfo& info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

    // Adds a check the scene loader runs on every record of that type it reads (a module's
    // rule the generic loader cannot know, such as a button binding naming a real method).
    void addLoadCheck(const TypeInfo& type, LoadCheck check);
    const LoadCheck* loadCheck(const TypeInfo& type) const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::map<const TypeInfo*, LoadCheck> loadChecks_;
};

}  // namespace engine
