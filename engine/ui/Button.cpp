#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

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

void Button::onPointerDown(const PointerEvent& /*event*/) {
    pressed_ = true;
}

void Button::onPointerUp(const PointerEvent& /*event*/) {
    if (pressed_) {
        pressed_ = false;
        click();
    }
}

}  // namespace engine
