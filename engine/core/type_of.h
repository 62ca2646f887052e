/*
 * Turns C++ types into descriptions that can be used at run time. typeOf() describes a whole type
 * through its describe() function and adds factories, type tests and hooks for components and
 * assets; valueTypeOf() describes one field type, with functions that read and write it through a
 * void pointer. Those functions cast back to the concrete type, so the pointer must be to exactly
 * that type. Each description is a function-local static, built once even when threads race for
 * it.
 */
#pragma once

// Template definitions of the type registry that need the complete Component class.

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/types.h"

namespace engine {

namespace detail {

// The primary templates of these traits have no Element or Target, so those names are usable only
// in a branch the trait has already selected.
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
    using Target = E;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {
    using Target = E;
};

// Its address can be stored without building T's description. Calling typeOf() there instead would
// re-enter a static still being initialised when, say, a component has a Ref to its own type.
template <class T>
const TypeInfo* typeInfoThunk() {
    return &typeOf<T>();
}

// A hook counts as implemented when the type (or a base between it and Component) declares it.
template <class T>
unsigned hooksOf() {
    unsigned hooks = 0;
    // The address of an inherited member has the type of the class that declares it, so this
    // differs from Component's own only after a redeclaration; an empty one counts too. An
    // overloaded hook name would not compile, as decltype could not choose.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) {
        hooks |= static_cast<unsigned>(Hook::Update);
    }
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) {
        hooks |= static_cast<unsigned>(Hook::LateUpdate);
    }
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) {
        hooks |= static_cast<unsigned>(Hook::FixedUpdate);
    }
    return hooks;
}

// Declares a trigger or collision hook: the physics world keeps contact pairs only for objects
// that carry such a component.
template <class T>
constexpr bool hearsContacts() {
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    // The two aliases must match Component's signatures: if one drifted, every component would
    // seem to declare that hook.
    return !std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
           !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
           !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook> ||
           !std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook> ||
           !std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>;
}

template <class M>
ValueType makeValueType() {
    if constexpr (std::is_same_v<M, bool>) {
        return {ValueKind::Bool};
    } else if constexpr (std::is_same_v<M, int>) {
        return {ValueKind::Int};
    } else if constexpr (std::is_same_v<M, float>) {
        return {ValueKind::Float};
    } else if constexpr (std::is_same_v<M, std::string>) {
        return {ValueKind::String};
    } else if constexpr (std::is_same_v<M, glm::vec2>) {
        return {ValueKind::Vec2};
    } else if constexpr (std::is_same_v<M, glm::vec3>) {
        return {ValueKind::Vec3};
    } else if constexpr (std::is_same_v<M, glm::quat>) {
        return {ValueKind::Quat};
    } else if constexpr (std::is_same_v<M, Color>) {
        return {ValueKind::Color};
    } else if constexpr (std::is_enum_v<M>) {
        // Enum values travel as int whatever their underlying type, so they must fit in one.
        ValueType type{ValueKind::Enum};
        type.enumGet = [](const void* value) {
            return static_cast<int>(*static_cast<const M*>(value));
        };
        type.enumSet = [](void* value, int number) {
            *static_cast<M*>(value) = static_cast<M>(number);
        };
        return type;
    } else if constexpr (std::is_same_v<M, Ref<GameObject>>) {
        // Has to come before the general Ref case, whose assertion accepts only component targets.
        return {ValueKind::Object};
    } else if constexpr (IsRef<M>::value) {
        using C = typename IsRef<M>::Target;
        static_assert(std::is_base_of_v<Component, C>, "Ref fields point at objects or components");
        ValueType type{ValueKind::Component, &typeInfoThunk<C>};
        // The cast gives null for a component of another type, so the Ref is then made from null.
        type.componentSet = [](void* ref, Component* component) {
            *static_cast<Ref<C>*>(ref) = Ref<C>(dynamic_cast<C*>(component));
        };
        type.componentGet = [](const void* ref) -> Component* {
            return static_cast<const Ref<C>*>(ref)->get();
        };
        return type;
    } else if constexpr (IsSharedPtr<M>::value) {
        using A = typename IsSharedPtr<M>::Target;
        using Plain = std::remove_const_t<A>;
        static_assert(std::is_base_of_v<Asset, Plain>, "shared_ptr fields point at assets");
        // const is stripped, so fields of shared_ptr<const X> and shared_ptr<X> refer to the same
        // TypeInfo.
        ValueType type{ValueKind::Asset, &typeInfoThunk<Plain>};
        // An asset of another type leaves the field empty; assetAccepts tells beforehand whether
        // that would happen.
        type.assetSet = [](void* pointer, const std::shared_ptr<Asset>& asset) {
            *static_cast<M*>(pointer) = std::dynamic_pointer_cast<Plain>(asset);
        };
        type.assetGet = [](const void* pointer) -> const Asset* {
            return static_cast<const M*>(pointer)->get();
        };
        type.assetAccepts = [](const Asset& asset) {
            return dynamic_cast<const Plain*>(&asset) != nullptr;
        };
        return type;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        ValueType type{ValueKind::List};
        // Nested lists describe themselves step by step: vector<vector<float>> is a List of List
        // of Float. The address stays valid because the element's description is static.
        type.element = &valueTypeOf<E>();
        type.listSize = [](const void* list) { return static_cast<const M*>(list)->size(); };
        type.listResize = [](void* list, size_t size) { static_cast<M*>(list)->resize(size); };
        // The index must be below listSize, and a later listResize can invalidate the pointer.
        type.listAt = [](void* list, size_t index) -> void* {
            return &(*static_cast<M*>(list))[index];
        };
        return type;
    } else {
        static_assert(Describable<M>, "field type is not supported by the type registry");
        return {ValueKind::Record, &typeInfoThunk<M>};
    }
}

template <class T>
TypeInfo buildTypeInfo() {
    TypeInfo info;
    if constexpr (Describable<T>) {
        TypeBuilder<T> builder(info);
        T::describe(builder);
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        // An abstract component, or one that needs constructor arguments, gets no factory here but
        // is still described and can be tested with isInstance, which accepts derived types too.
        if constexpr (std::is_default_constructible_v<T>) {
            info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        info.isInstance = [](const Component& component) {
            return dynamic_cast<const T*>(&component) != nullptr;
        };
        info.hooks = hooksOf<T>();
        info.hearsContacts = hearsContacts<T>();
    }
    if constexpr (std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>) {
        info.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    }
    return info;
}

}  // namespace detail

// The one description of T, built on first use from T::describe and immutable afterwards: a
// constant of the type, like its vtable, not run state.
template <class T>
const TypeInfo& typeOf() {
    // One object per type, so its address serves as the type's identity: isKindOf() and the
    // registry compare pointers, not names.
    static const TypeInfo info = detail::buildTypeInfo<T>();
    return info;
}

template <class T>
const ValueType& valueTypeOf() {
    static const ValueType type = detail::makeValueType<T>();
    return type;
}

}  // namespace engine
