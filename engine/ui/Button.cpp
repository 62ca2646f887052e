/*
 * Checks button bindings at load time and runs them at click time. A pointer press is remembered
 * and its release calls click, which tests whether the button accepts clicks and then runs the
 * bindings and the listeners. Each binding is looked up by name again on every click, with much
 * the same tests as the load check, because its target can change or vanish while the scene runs.
 * A failed binding is logged and does not stop the others.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"

namespace engine {

// Returns the first problem found as text, or nullopt when the binding is usable. The tests build
// on each other: the type must be known before the target's components and the method can be
// looked up.
std::optional<std::string> checkLoadedBinding(const LoadedRecord& binding,
                                              const TypeRegistry& types) {
    const std::optional<LoadedRecord::Object> target = binding.object("target");
    const std::string* typeName = binding.text("component");
    const std::string* methodName = binding.text("method");
    if (!target || typeName == nullptr || methodName == nullptr) {
        return "a button binding needs \"target\", \"component\" and \"method\"";
    }
    const TypeInfo* type = types.find(*typeName);
    if (type == nullptr || !type->isComponent()) {
        return "button binding: unknown component type '" + *typeName + "'";
    }
    // isKindOf also accepts a component derived from the named type, so a binding may name a base
    // type.
    const bool present =
        std::any_of(target->components.begin(), target->components.end(),
                    [&](const TypeInfo* component) { return component->isKindOf(*type); });
    if (!present) {
        return "button binding: object '" + target->path + "' has no component '" + *typeName + "'";
    }
    const MethodInfo* method = type->method(*methodName);
    if (method == nullptr) {
        return "button binding: '" + *typeName + "' has no method '" + *methodName + "'";
    }
    // A binding without a kind counts as passing no argument. The range is tested on the plain
    // integer, before the cast to the enum.
    const int* kind = binding.integer("argument.kind");
    const int given = kind != nullptr ? *kind : static_cast<int>(ArgumentKind::None);
    if (given < static_cast<int>(ArgumentKind::None) ||
        given > static_cast<int>(ArgumentKind::String)) {
        return "button binding: argument kind must be 0 (none), 1 (int), 2 (float), 3 (bool) or 4 "
               "(string)";
    }
    const auto givenKind = static_cast<ArgumentKind>(given);
    if (!argumentFits(method->argument, givenKind)) {
        return "button binding: '" + *typeName + "." + *methodName + "' takes " +
               std::string(argumentKindName(method->argument)) + ", not " +
               std::string(argumentKindName(givenKind));
    }
    return std::nullopt;
}

// Only the field chosen by `kind` is used: with kind Int, intValue 3 and floatValue 2.5, the
// result is 3. Values left in the other fields are ignored.
Argument ButtonArgument::value() const {
    switch (kind) {
        case ArgumentKind::None:
            return {};
        case ArgumentKind::Int:
            return intValue;
        case ArgumentKind::Float:
            return floatValue;
        case ArgumentKind::Bool:
            return boolValue;
        case ArgumentKind::String:
            return stringValue;
    }
    return {};
}

bool Button::acceptsClicks() const {
    return isActiveAndEnabled() && interactable && CanvasGroup::allowsInteraction(gameObject());
}

// Acceptance is tested once, before the first handler, so a binding that disables the button does
// not hold back the remaining ones. The result is true even when bindings fail.
bool Button::click() {
    if (!acceptsClicks()) {
        return false;
    }
    // Copies: a handler may change this button's bindings or listeners.
    const std::vector<ButtonBinding> bindings = onClick.bindings;
    const std::vector<std::function<void()>> listeners = onClick.listeners;
    for (const ButtonBinding& binding : bindings) {
        callBinding(binding);
    }
    for (const auto& listener : listeners) {
        listener();
    }
    return true;
}

void Button::callBinding(const ButtonBinding& binding) {
    GameObject* target = binding.target.get();
    if (target == nullptr) {
        bindingFailed(binding, "the target object is missing");
        return;
    }
    const TypeInfo* type = app().types().find(binding.component);
    // A component can only be found through a known type, so `type` is not null once the check
    // below has passed.
    Component* component = type != nullptr ? target->getComponent(*type) : nullptr;
    if (component == nullptr) {
        bindingFailed(binding, "no such component on " + target->path());
        return;
    }
    const MethodInfo* method = type->method(binding.method);
    if (method == nullptr) {
        bindingFailed(binding, "no such method on " + target->path());
        return;
    }
    if (!argumentFits(method->argument, binding.argument.kind)) {
        bindingFailed(binding, "the method takes " +
                                   std::string(argumentKindName(method->argument)) + ", not " +
                                   std::string(argumentKindName(binding.argument.kind)));
        return;
    }
    method->call(component, binding.argument.value());
}

void Button::bindingFailed(const ButtonBinding& binding, const std::string& reason) {
    const std::string targetPath = binding.target ? binding.target->path() : "(none)";
    log().error("Button " + gameObject().path() + ": onClick " + targetPath + " " +
                binding.component + "." + binding.method + ": " + reason);
}

// Records the press even when the button refuses clicks, since click makes that decision on
// release.
void Button::onPointerDown(const PointerEvent& /*event*/) {
    pressed_ = true;
}

void Button::onPointerUp(const PointerEvent& /*event*/) {
    if (pressed_) {
        // Cleared before the click, so handlers run with the press already used up and one press
        // gives one click.
        pressed_ = false;
        click();
    }
}

}  // namespace engine
